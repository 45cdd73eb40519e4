#include "engine/Serialization/Archive.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

ArchiveWriter::ArchiveWriter() : _archive(std::make_unique<cereal::PortableBinaryOutputArchive>(_stream)) {}
ArchiveWriter::~ArchiveWriter() = default;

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
        WriteString("");
        return;
    }
    const std::string type = TypeRegistry::NameOf(*record);
    if (type.empty())
        throw std::invalid_argument(fmt::format("the record type {} is not registered",
                                                typeid(*record).name()));
    nlohmann::json fields = nlohmann::json::object();
    WriteContext context;
    record->WriteFields(fields, context);
    const std::vector<uint8_t> payload = nlohmann::json::to_cbor(fields);
    WriteString(type);
    WriteBytes(payload);
}

std::string ArchiveWriter::Bytes() {
    _stream.flush();
    return _stream.str();
}

ArchiveReader::ArchiveReader(std::string bytes) : _stream(std::move(bytes)), _size(_stream.str().size()) {
    // The archive starts with a byte-order mark, which cereal reads at once.
    if (_size < 1) throw ArchiveError("the data is empty");
    _archive = std::make_unique<cereal::PortableBinaryInputArchive>(_stream);
}
ArchiveReader::~ArchiveReader() = default;

size_t ArchiveReader::Remaining() {
    const auto position = _stream.tellg();
    if (position < 0) return 0;
    return _size - static_cast<size_t>(position);
}

void ArchiveReader::Need(size_t bytes) {
    if (Remaining() < bytes) throw ArchiveError("the data ends too early");
}

size_t ArchiveReader::ReadSize(size_t minElementBytes) {
    const uint64_t size = Read<uint64_t>();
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
    if (!info || info->kind != TypeKind::Record)
        throw ArchiveError(fmt::format("the data names the record type '{}', which is not a saved record type", type));
    const std::vector<uint8_t> payload = ReadBytes();
    nlohmann::json fields = nlohmann::json::from_cbor(payload, true, false);
    if (fields.is_discarded() || !fields.is_object())
        throw ArchiveError(fmt::format("the {} record is corrupt", type));
    std::unique_ptr<Object> made = info->create();
    std::unique_ptr<SaveRecord> record(static_cast<SaveRecord*>(made.release()));
    ReadContext context;
    context.file = "(save data)";
    record->ReadFields(fields, context);
    return record;
}

}  // namespace engine
