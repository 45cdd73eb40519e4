/*
 * Writes and reads a binary archive, with or without a header in front, and refuses bytes that do
 * not add up. Values carry no tags, so they must be read in the order and with the types they were
 * written. Strings, byte blocks and record payloads start with their length, which the reader
 * holds against what is left in the stream before it allocates. A record is a type name and a CBOR
 * payload; reading one looks the name up in the registry, checks the payload, and only then builds
 * the object and lets it read its fields.
 */
#include "engine/Serialization/Archive.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Files/JsonText.h"

namespace engine {

namespace {

// Four bytes of magic and four of version, as the writer's constructor lays them out.
constexpr size_t HEADER_BYTES = 8;

// Looks at a record's fields as the decoder meets them, before any tree is built: nesting past the
// limit stops the decoder before it descends further (so no payload can exhaust the stack), and a
// number no float can hold stops it as well.
struct PayloadCheck {
    using json = nlohmann::json;
    int maxDepth = 0;
    int depth = 0;
    // Stays empty unless a callback refuses something; ReadRecord puts it in its error message.
    std::string problem;

    bool Enter() {
        // The outermost object counts as level one. With maxDepth 2, an object holding an array
        // passes, and an array inside that array stops the decoder.
        if (++depth <= maxDepth) return true;
        problem = fmt::format("its fields nest deeper than {} levels", maxDepth);
        return false;
    }
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t value, const json::string_t&) {
        // No game value lies beyond a float's range, and turning one that does into a float is undefined.
        if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) return true;
        problem = "a number in its fields is not a finite float";
        return false;
    }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return Enter(); }
    bool key(json::string_t&) { return true; }
    // Leaving a level gives it back, so only nesting counts and not the number of objects side by
    // side.
    bool end_object() { return --depth, true; }
    bool start_array(std::size_t) { return Enter(); }
    bool end_array() { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const json::exception&) {
        problem = "its fields are not valid";
        return false;
    }
};

void CheckMagic(const FileFormat& format) {
    // Not an ArchiveError: a wrong magic length is a mistake in the calling code, not in the data.
    if (format.magic.size() != 4) throw std::invalid_argument("a file format's magic is four bytes");
}

}  // namespace

uint32_t PeekFormatVersion(std::string_view bytes, const FileFormat& format) {
    CheckMagic(format);
    // Whatever does not begin with the magic counts as headerless, even empty bytes.
    if (!bytes.starts_with(format.magic)) return kHeaderlessFormatVersion;
    if (bytes.size() < HEADER_BYTES) throw ArchiveError("the data ends too early");
    uint32_t version = 0;
    // The cast to uint8_t comes first because char may be signed, and a byte from 0x80 up would
    // otherwise fill the higher bits with ones. Bytes 2C 01 00 00 give 44 + 256 = 300.
    for (int i = 0; i < 4; ++i) version |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[4 + i])) << (8 * i);
    if (version == 0) throw ArchiveError("the format version 0 is not one");
    return version;
}

NewerFormatError::NewerFormatError(uint32_t fileVersion, uint32_t newestKnown)
    : ArchiveError(fmt::format("it is of format version {}, and this game reads versions up to {}", fileVersion,
                               newestKnown)),
      version(fileVersion) {}

ArchiveWriter::ArchiveWriter() : _archive(std::make_unique<cereal::PortableBinaryOutputArchive>(_stream)) {}

ArchiveWriter::ArchiveWriter(const FileFormat& format) {
    CheckMagic(format);
    _stream.write(format.magic.data(), 4);
    for (int i = 0; i < 4; ++i) _stream.put(static_cast<char>((format.version >> (8 * i)) & 0xff));
    // Created after the header is out, because the archive writes its byte-order mark as soon as
    // it is constructed.
    _archive = std::make_unique<cereal::PortableBinaryOutputArchive>(_stream);
}
ArchiveWriter::~ArchiveWriter() = default;

// Always 64 bits, since size_t differs between platforms and ReadSize reads a uint64_t.
void ArchiveWriter::WriteSize(size_t size) { (*_archive)(static_cast<uint64_t>(size)); }

void ArchiveWriter::WriteString(std::string_view text) {
    WriteSize(text.size());
    (*_archive)(cereal::binary_data(text.data(), text.size()));
}

void ArchiveWriter::WriteBytes(std::span<const uint8_t> bytes) {
    WriteSize(bytes.size());
    (*_archive)(cereal::binary_data(bytes.data(), bytes.size()));
}

void ArchiveWriter::WriteRecord(const SaveRecord* record) {
    if (!record) {
        // An empty type name stands for null; ReadRecord stops there and expects no payload.
        WriteString("");
        return;
    }
    const std::string type = TypeRegistry::NameOf(*record);
    // An empty name must not be written with a payload: the reader would take it for null and read
    // the payload as the next value.
    if (type.empty())
        throw std::invalid_argument(fmt::format("the record type {} is not registered",
                                                typeid(*record).name()));
    // Starts as an object rather than JSON null, so a record that writes no fields is still
    // accepted by ReadRecord.
    nlohmann::json fields = nlohmann::json::object();
    WriteContext context;
    record->WriteFields(fields, context);
    // The fields are encoded before the name is written, so a WriteFields that throws leaves the
    // archive as it was.
    const std::vector<uint8_t> payload = nlohmann::json::to_cbor(fields);
    WriteString(type);
    WriteBytes(payload);
}

std::string ArchiveWriter::Bytes() {
    _stream.flush();
    return _stream.str();
}

ArchiveReader::ArchiveReader(std::string bytes) {
    // Taken before the move, which leaves bytes without a dependable size.
    _size = bytes.size();
    _stream.str(std::move(bytes));
    Open();
}

ArchiveReader::ArchiveReader(std::string bytes, const FileFormat& format, std::string source)
    : _source(std::move(source)) {
    _version = PeekFormatVersion(bytes, format);
    // Older versions pass; code that reads them can tell them apart by Version().
    if (_version > format.version) throw NewerFormatError(_version, format.version);
    // With the header gone, the archive starts at position 0 and Remaining counts archive bytes
    // alone.
    if (bytes.starts_with(format.magic)) bytes.erase(0, HEADER_BYTES);
    _size = bytes.size();
    _stream.str(std::move(bytes));
    Open();
}

ArchiveReader::~ArchiveReader() = default;

void ArchiveReader::Open() {
    // The archive starts with a byte-order mark, which cereal reads at once.
    if (_size < 1) throw ArchiveError("the data is empty");
    _archive = std::make_unique<cereal::PortableBinaryInputArchive>(_stream);
}

void ArchiveReader::ExpectEnd() {
    if (!AtEnd()) throw ArchiveError(fmt::format("{} more byte(s) follow the end of the data", Remaining()));
}

size_t ArchiveReader::Remaining() {
    const auto position = _stream.tellg();
    // tellg gives -1 once the stream has failed; treating that as nothing left keeps the
    // subtraction from wrapping.
    if (position < 0) return 0;
    return _size - static_cast<size_t>(position);
}

void ArchiveReader::Need(size_t bytes) {
    if (Remaining() < bytes) throw ArchiveError("the data ends too early");
}

size_t ArchiveReader::ReadSize(size_t minElementBytes) {
    const uint64_t size = Read<uint64_t>();
    // Dividing avoids the overflow that multiplying a corrupt size could cause. With 20 bytes left
    // and elements of 8, 20 / 8 = 2, so a count of 3 is refused. The max keeps a minimum of 0 from
    // dividing by zero.
    if (size > Remaining() / std::max<size_t>(minElementBytes, 1))
        throw ArchiveError("a length in the data is larger than the data");
    return static_cast<size_t>(size);
}

std::string ArchiveReader::ReadString() {
    std::string text(ReadSize(), '\0');
    (*_archive)(cereal::binary_data(text.data(), text.size()));
    return text;
}

std::vector<uint8_t> ArchiveReader::ReadBytes() {
    std::vector<uint8_t> bytes(ReadSize());
    (*_archive)(cereal::binary_data(bytes.data(), bytes.size()));
    return bytes;
}

std::unique_ptr<SaveRecord> ArchiveReader::ReadRecord() {
    const std::string type = ReadString();
    if (type.empty()) return nullptr;
    const TypeInfo* info = TypeRegistry::Find(type);
    // The kind is checked as well as the name, because the static_cast to SaveRecord below relies
    // on it.
    if (!info || info->kind != TypeKind::Record)
        throw ArchiveError(fmt::format("the data names the record type '{}', which is not a saved record type", type));
    const std::vector<uint8_t> payload = ReadBytes();
    PayloadCheck check;
    check.maxDepth = kPlayerFileDepth;
    // This pass builds no tree. It has to come before from_cbor, which would otherwise build
    // whatever nesting the payload holds.
    if (!nlohmann::json::sax_parse(payload, &check, nlohmann::json::input_format_t::cbor))
        throw ArchiveError(fmt::format("the {} record is corrupt: {}", type,
                                       check.problem.empty() ? "its fields are not valid" : check.problem));
    // Strict, so bytes after the value are an error; with exceptions off, a failure comes back as
    // a discarded value.
    nlohmann::json fields = nlohmann::json::from_cbor(payload, true, false);
    // Valid CBOR can still be a bare number or array, which passes the check above but has no
    // fields to read.
    if (fields.is_discarded() || !fields.is_object())
        throw ArchiveError(fmt::format("the {} record is corrupt", type));
    std::unique_ptr<Object> made = info->create();
    std::unique_ptr<SaveRecord> record(static_cast<SaveRecord*>(made.release()));
    ReadContext context;
    context.file = _source.empty() ? "(save data)" : _source;
    record->ReadFields(fields, context);
    return record;
}

}  // namespace engine
