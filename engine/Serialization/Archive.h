#pragma once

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

// Writes a compact, byte-order independent binary form (cereal's portable binary archive).
class ArchiveWriter {
public:
    ArchiveWriter();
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
            return value;
        }
    }
    // A count of elements that each take at least `minElementBytes`.
    size_t ReadSize(size_t minElementBytes = 1);
    std::string ReadString();
    std::vector<uint8_t> ReadBytes();
    // Null for "no record"; throws for a type that is not a registered record.
    std::unique_ptr<SaveRecord> ReadRecord();

    size_t Remaining();
    bool AtEnd() { return Remaining() == 0; }

private:
    void Need(size_t bytes);
    std::istringstream _stream;
    size_t _size;
    std::unique_ptr<cereal::PortableBinaryInputArchive> _archive;
};

}  // namespace engine
