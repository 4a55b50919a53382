#include "AppleEvents.h"

#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

// An entry of a list, record or event: a parameter (or list item), or an event attribute.
enum : uint32_t {
    kEntryItem = 0,
    kEntryAttribute = 1,
};

struct EntryHeader {
    AEKeyword keyword;
    DescType type;
    uint32_t kind;
    uint32_t size;
};

struct Entry {
    AEKeyword keyword = 0;
    DescType type = typeNull;
    uint32_t kind = kEntryItem;
    std::string bytes;
};

bool IsContainer(DescType type)
{
    return type == typeAEList || type == typeAERecord || type == typeAppleEvent;
}

bool IsKeyed(DescType type)
{
    return type == typeAERecord || type == typeAppleEvent;
}

std::string DataOf(const AEDesc& desc)
{
    const Size size = GetHandleSize(desc.dataHandle);
    return size > 0 ? std::string(*desc.dataHandle, size_t(size)) : std::string();
}

// Each entry is checked against the bytes left before any of it is taken.
OSErr ReadEntries(const AEDesc& container, std::vector<Entry>& entries)
{
    const std::string data = DataOf(container);
    size_t offset = 0;
    while (offset < data.size()) {
        EntryHeader header;
        if (data.size() - offset < sizeof header)
            return errAECorruptData;
        std::memcpy(&header, data.data() + offset, sizeof header);
        offset += sizeof header;
        if (data.size() - offset < header.size)
            return errAECorruptData;
        entries.push_back(Entry{header.keyword, header.type, header.kind, data.substr(offset, header.size)});
        offset += header.size;
    }
    return noErr;
}

OSErr MakeDesc(DescType type, const std::string& bytes, AEDesc& result)
{
    return AECreateDesc(type, bytes.data(), Size(bytes.size()), &result);
}

// Replaces the container's data; the old handle goes only once the new one exists.
OSErr WriteEntries(AEDesc& container, const std::vector<Entry>& entries)
{
    std::string data;
    for (const Entry& entry : entries) {
        if (entry.bytes.size() > std::numeric_limits<uint32_t>::max())
            return memFullErr;
        const EntryHeader header{entry.keyword, entry.type, entry.kind, uint32_t(entry.bytes.size())};
        data.append(reinterpret_cast<const char*>(&header), sizeof header);
        data += entry.bytes;
    }
    AEDesc replacement;
    const OSErr err = MakeDesc(container.descriptorType, data, replacement);
    if (err != noErr)
        return err;
    AEDisposeDesc(&container);
    container = replacement;
    return noErr;
}

// Runs an operation that builds standard containers; running out of memory is a status.
template <typename Operation>
OSErr Guarded(Operation operation)
{
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
}

// Hands the container's entries, checked, to the operation.
template <typename Operation>
OSErr WithEntries(const AEDesc& container, Operation operation)
{
    return Guarded([&]() -> OSErr {
        std::vector<Entry> entries;
        const OSErr err = ReadEntries(container, entries);
        return err != noErr ? err : operation(entries);
    });
}

// The n-th entry of the given kind, counting from 1.
const Entry* NthEntry(const std::vector<Entry>& entries, uint32_t kind, long index)
{
    long seen = 0;
    for (const Entry& entry : entries)
        if (entry.kind == kind && ++seen == index)
            return &entry;
    return nullptr;
}

const Entry* KeyedEntry(const std::vector<Entry>& entries, uint32_t kind, AEKeyword keyword)
{
    for (const Entry& entry : entries)
        if (entry.kind == kind && entry.keyword == keyword)
            return &entry;
    return nullptr;
}

OSErr EntryAsDesc(const Entry& entry, DescType desiredType, AEDesc& result)
{
    AEDesc stored;
    OSErr err = MakeDesc(entry.type, entry.bytes, stored);
    if (err != noErr)
        return err;
    err = AECoerceDesc(&stored, desiredType, &result);
    AEDisposeDesc(&stored);
    return err;
}

// The Boolean and integer types as one signed value.
bool ReadInteger(const AEDesc& desc, int64_t& value)
{
    const std::string data = DataOf(desc);
    if (desc.descriptorType == typeBoolean && data.size() == 1) {
        value = uint8_t(data[0]);
        return true;
    }
    if (desc.descriptorType == typeSInt16 && data.size() == 2) {
        int16_t v;
        std::memcpy(&v, data.data(), 2);
        value = v;
        return true;
    }
    if (desc.descriptorType == typeSInt32 && data.size() == 4) {
        int32_t v;
        std::memcpy(&v, data.data(), 4);
        value = v;
        return true;
    }
    return false;
}

OSErr WriteInteger(DescType type, int64_t value, AEDesc& result)
{
    if (type == typeBoolean && (value == 0 || value == 1)) {
        const uint8_t v = uint8_t(value);
        return AECreateDesc(type, &v, 1, &result);
    }
    if (type == typeSInt16 && value >= INT16_MIN && value <= INT16_MAX) {
        const int16_t v = int16_t(value);
        return AECreateDesc(type, &v, 2, &result);
    }
    if (type == typeSInt32 && value >= INT32_MIN && value <= INT32_MAX) {
        const int32_t v = int32_t(value);
        return AECreateDesc(type, &v, 4, &result);
    }
    return errAECoercionFail;
}

OSErr PutEntry(AEDesc* container, Entry entry, long index)
{
    return WithEntries(*container, [&](std::vector<Entry>& entries) -> OSErr {
        if (IsKeyed(container->descriptorType)) {
            for (Entry& existing : entries)
                if (existing.kind == entry.kind && existing.keyword == entry.keyword) {
                    existing = std::move(entry);
                    return WriteEntries(*container, entries);
                }
            entries.push_back(std::move(entry));
            return WriteEntries(*container, entries);
        }
        long count = 0;
        for (const Entry& existing : entries)
            count += existing.kind == kEntryItem;
        if (index < 0 || index > count + 1)
            return errAEBadListItem;
        if (index == 0 || index == count + 1) {
            entries.push_back(std::move(entry));
            return WriteEntries(*container, entries);
        }
        long seen = 0;
        for (Entry& existing : entries)
            if (existing.kind == kEntryItem && ++seen == index) {
                existing = std::move(entry);
                break;
            }
        return WriteEntries(*container, entries);
    });
}

OSErr GetKeyedEntry(const AEDesc* container, uint32_t kind, AEKeyword keyword, DescType desiredType, AEDesc* result)
{
    if (!container || !result)
        return paramErr;
    AEInitializeDesc(result);
    if (!IsKeyed(container->descriptorType))
        return errAEWrongDataType;
    return WithEntries(*container, [&](std::vector<Entry>& entries) -> OSErr {
        const Entry* entry = KeyedEntry(entries, kind, keyword);
        return entry ? EntryAsDesc(*entry, desiredType, *result) : errAEDescNotFound;
    });
}

struct FSRefIdentity {
    uint64_t device;
    uint64_t inode;
};

} // namespace

void AEInitializeDesc(AEDesc* desc)
{
    if (desc)
        *desc = AEDesc{typeNull, nullptr};
}

OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result)
{
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    if (typeCode == typeNull)
        return noErr;
    if (dataSize < 0 || (!dataPtr && dataSize > 0))
        return paramErr;
    Handle data = nullptr;
    const OSErr err = PtrToHand(dataPtr, &data, dataSize);
    if (err != noErr)
        return err;
    *result = AEDesc{typeCode, data};
    return noErr;
}

OSErr AEDisposeDesc(AEDesc* desc)
{
    if (!desc)
        return paramErr;
    if (desc->dataHandle)
        DisposeHandle(desc->dataHandle);
    AEInitializeDesc(desc);
    return noErr;
}

OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result)
{
    if (!desc || !result)
        return paramErr;
    const AEDesc source = *desc;
    if (!source.dataHandle) {
        AEInitializeDesc(result);
        return source.descriptorType == typeNull ? OSErr(noErr) : errAENotAEDesc;
    }
    Handle copy = source.dataHandle;
    const OSErr err = HandToHand(&copy);
    if (err != noErr) {
        AEInitializeDesc(result);
        return err;
    }
    *result = AEDesc{source.descriptorType, copy};
    return noErr;
}

Size AEGetDescDataSize(const AEDesc* desc)
{
    return desc && desc->dataHandle ? GetHandleSize(desc->dataHandle) : 0;
}

OSErr AEGetDescData(const AEDesc* desc, void* dataPtr, Size maximumSize)
{
    if (!desc || maximumSize < 0 || (!dataPtr && maximumSize > 0))
        return paramErr;
    const Size size = AEGetDescDataSize(desc);
    if (size > 0 && maximumSize > 0)
        std::memcpy(dataPtr, *desc->dataHandle, size_t(size < maximumSize ? size : maximumSize));
    return noErr;
}

OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result)
{
    if (!desc || !result)
        return paramErr;
    if (desc->descriptorType == toType || toType == typeWildCard)
        return AEDuplicateDesc(desc, result);
    const AEDesc source = *desc;
    AEInitializeDesc(result);
    if (source.descriptorType == typeAppleEvent && toType == typeAERecord) {
        return WithEntries(source, [&](std::vector<Entry>& entries) -> OSErr {
            std::vector<Entry> parameters;
            for (Entry& entry : entries)
                if (entry.kind == kEntryItem)
                    parameters.push_back(std::move(entry));
            AEDesc record{typeAERecord, nullptr};
            const OSErr err = WriteEntries(record, parameters);
            if (err == noErr)
                *result = record;
            return err;
        });
    }
    int64_t value = 0;
    if (ReadInteger(source, value))
        return WriteInteger(toType, value, *result);
    return errAECoercionFail;
}

OSErr AECreateList(const void*, Size factoredSize, Boolean isRecord, AEDescList* resultList)
{
    if (!resultList)
        return paramErr;
    AEInitializeDesc(resultList);
    if (factoredSize != 0)
        return paramErr;
    return AECreateDesc(isRecord ? typeAERecord : typeAEList, nullptr, 0, resultList);
}

OSErr AECountItems(const AEDescList* list, long* count)
{
    if (!list || !count)
        return paramErr;
    if (!IsContainer(list->descriptorType))
        return errAEWrongDataType;
    return WithEntries(*list, [&](std::vector<Entry>& entries) -> OSErr {
        long items = 0;
        for (const Entry& entry : entries)
            items += entry.kind == kEntryItem;
        *count = items;
        return noErr;
    });
}

OSErr AEPutDesc(AEDescList* list, long index, const AEDesc* desc)
{
    if (!list || !desc)
        return paramErr;
    if (list->descriptorType != typeAEList)
        return errAEWrongDataType;
    return Guarded([&]() -> OSErr {
        return PutEntry(list, Entry{0, desc->descriptorType, kEntryItem, DataOf(*desc)}, index);
    });
}

OSErr AEPutPtr(AEDescList* list, long index, DescType typeCode, const void* dataPtr, Size dataSize)
{
    AEDesc item;
    OSErr err = AECreateDesc(typeCode, dataPtr, dataSize, &item);
    if (err != noErr)
        return err;
    err = AEPutDesc(list, index, &item);
    AEDisposeDesc(&item);
    return err;
}

OSErr AEGetNthDesc(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, AEDesc* result)
{
    if (!list || !result)
        return paramErr;
    AEInitializeDesc(result);
    if (!IsContainer(list->descriptorType))
        return errAEWrongDataType;
    return WithEntries(*list, [&](std::vector<Entry>& entries) -> OSErr {
        const Entry* entry = index > 0 ? NthEntry(entries, kEntryItem, index) : nullptr;
        if (!entry)
            return errAEBadListItem;
        if (keyword)
            *keyword = entry->keyword;
        return EntryAsDesc(*entry, desiredType, *result);
    });
}

OSErr AEPutParamDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc)
{
    if (!event || !desc)
        return paramErr;
    if (!IsKeyed(event->descriptorType))
        return errAEWrongDataType;
    return Guarded([&]() -> OSErr {
        return PutEntry(event, Entry{keyword, desc->descriptorType, kEntryItem, DataOf(*desc)}, 0);
    });
}

OSErr AEPutParamPtr(AppleEvent* event, AEKeyword keyword, DescType typeCode, const void* dataPtr, Size dataSize)
{
    AEDesc parameter;
    OSErr err = AECreateDesc(typeCode, dataPtr, dataSize, &parameter);
    if (err != noErr)
        return err;
    err = AEPutParamDesc(event, keyword, &parameter);
    AEDisposeDesc(&parameter);
    return err;
}

OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result)
{
    return GetKeyedEntry(event, kEntryItem, keyword, desiredType, result);
}

OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result)
{
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    return Guarded([&]() -> OSErr {
        auto bytesOf = [](const auto& value) {
            return std::string(reinterpret_cast<const char*>(&value), sizeof value);
        };
        const std::vector<Entry> attributes{
            {keyEventClassAttr, typeType, kEntryAttribute, bytesOf(eventClass)},
            {keyEventIDAttr, typeType, kEntryAttribute, bytesOf(eventID)},
            {keyAddressAttr, target ? target->descriptorType : typeNull, kEntryAttribute,
             target ? DataOf(*target) : std::string()},
            {keyReturnIDAttr, typeSInt16, kEntryAttribute, bytesOf(returnID)},
            {keyTransactionIDAttr, typeSInt32, kEntryAttribute, bytesOf(transactionID)},
        };
        AEDesc event{typeAppleEvent, nullptr};
        const OSErr err = WriteEntries(event, attributes);
        if (err == noErr)
            *result = event;
        return err;
    });
}

OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result)
{
    if (event && event->descriptorType != typeAppleEvent) {
        AEInitializeDesc(result);
        return errAENotAppleEvent;
    }
    return GetKeyedEntry(event, kEntryAttribute, keyword, desiredType, result);
}

OSErr AECreateFSRefDesc(const FSRef& ref, AEDesc* result)
{
    if (!result)
        return paramErr;
    AEInitializeDesc(result);
    return Guarded([&]() -> OSErr {
        const FSRefIdentity identity{uint64_t(ref.device), uint64_t(ref.inode)};
        std::string data(reinterpret_cast<const char*>(&identity), sizeof identity);
        data += ref.path;
        return MakeDesc(typeFSRef, data, *result);
    });
}

OSErr AEGetFSRefDescData(const AEDesc* desc, FSRef* ref)
{
    if (!desc || !ref)
        return paramErr;
    if (desc->descriptorType != typeFSRef)
        return errAEWrongDataType;
    return Guarded([&]() -> OSErr {
        const std::string data = DataOf(*desc);
        FSRefIdentity identity;
        if (data.size() < sizeof identity)
            return errAECorruptData;
        std::memcpy(&identity, data.data(), sizeof identity);
        *ref = FSRef{data.substr(sizeof identity), dev_t(identity.device), ino_t(identity.inode)};
        return noErr;
    });
}
