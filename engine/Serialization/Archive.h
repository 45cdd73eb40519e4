#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <cereal/archives/portable_binary.hpp>

#include "engine/Serialization/SaveRecord.h"

namespace engine {

// Anything wrong with archive bytes: truncated, corrupt, or naming a type that is not registered.
struct ArchiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a file written with an ArchiveWriter starts with: four bytes naming the kind of file, then the
// version of its format as 32 bits, little-endian, then the archive. `version` is the one this game
// writes and the newest it reads.
struct FileFormat {
    std::string_view magic;
    uint32_t version;
};

// Files written before they carried a header read as this version.
inline constexpr uint32_t kHeaderlessFormatVersion = 1;

// The format version `bytes` start with; kHeaderlessFormatVersion when they do not start with the
// magic. Throws ArchiveError for a header cut short or of version 0.
uint32_t PeekFormatVersion(std::string_view bytes, const FileFormat& format);

// A file of a newer format than this game reads. The file may be perfectly good for a newer game.
struct NewerFormatError : ArchiveError {
    NewerFormatError(uint32_t fileVersion, uint32_t newestKnown);
    uint32_t version;
};

// Writes a compact, byte-order independent binary form (cereal's portable binary archive).
class ArchiveWriter {
public:
    ArchiveWriter();
    // Starts with the header of `format`.
    explicit ArchiveWriter(const FileFormat& format);
    ~ArchiveWriter();

    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Write(T value) {
        if constexpr (std::is_enum_v<T>)
            (*_archive)(static_cast<std::underlying_type_t<T>>(value));
        else
            (*_archive)(value);
    }
    void WriteSize(size_t size);
    void WriteString(std::string_view text);
    void WriteBytes(std::span<const uint8_t> bytes);
    // The record's registered type name, then its fields; null is written as no record.
    void WriteRecord(const SaveRecord* record);

    // Everything written so far.
    std::string Bytes();

private:
    std::ostringstream _stream;
    std::unique_ptr<cereal::PortableBinaryOutputArchive> _archive;
};

// Reads what ArchiveWriter wrote. Every read checks that the bytes hold what it asks for and throws
// ArchiveError otherwise, so a truncated or corrupt file can never make it allocate wildly or read
// past its end.
class ArchiveReader {
public:
    explicit ArchiveReader(std::string bytes);
    // Bytes of a file of `format`: its header first, or none for a file from before headers (read as
    // kHeaderlessFormatVersion). Throws NewerFormatError for a version above format.version. `source`
    // names the bytes in the lines a record's fields log.
    ArchiveReader(std::string bytes, const FileFormat& format, std::string source);
    ~ArchiveReader();

    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    T Read() {
        Need(sizeof(T));
        if constexpr (std::is_same_v<T, bool>) {
            uint8_t raw = 0;
            (*_archive)(raw);
            if (raw > 1) throw ArchiveError("a true/false value in the data is neither");
            return raw == 1;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            (*_archive)(raw);
            return static_cast<T>(raw);
        } else {
            T value{};
            (*_archive)(value);
            // What is saved is a place, a speed, an amount: never infinite, never NaN.
            if constexpr (std::is_floating_point_v<T>)
                if (!std::isfinite(value)) throw ArchiveError("a number in the data is not finite");
            return value;
        }
    }
    // A count of elements that each take at least `minElementBytes`.
    size_t ReadSize(size_t minElementBytes = 1);
    std::string ReadString();
    std::vector<uint8_t> ReadBytes();
    // Null for "no record"; throws for a type that is not a registered record, and for fields that
    // nest deeper than kPlayerFileDepth or hold a number no float can (not finite, or beyond its range).
    std::unique_ptr<SaveRecord> ReadRecord();

    size_t Remaining();
    bool AtEnd() { return Remaining() == 0; }
    // Throws when anything follows what was read: a file is refused whole, not read in part.
    void ExpectEnd();
    // The format version of the file; kHeaderlessFormatVersion for bytes read without a format.
    uint32_t Version() const { return _version; }
    // The file the bytes came from, for messages; empty when none was given.
    const std::string& Source() const { return _source; }

private:
    void Open();
    void Need(size_t bytes);
    std::istringstream _stream;
    size_t _size = 0;
    uint32_t _version = kHeaderlessFormatVersion;
    std::string _source;
    std::unique_ptr<cereal::PortableBinaryInputArchive> _archive;
};

}  // namespace engine
