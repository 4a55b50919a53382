#pragma once
// Apple Event descriptors, lists, records and events, built and read within this process. There
// is no other process to send an event to, so nothing here sends or receives one.
//
// A descriptor is a type and a data handle (null only for typeNull). Lists, records and events
// keep their items in their data handle as a sequence of entries (keyword, type, kind, size,
// bytes), so duplicating a container is copying its handle, and every read of it checks each
// entry against the bytes that are there.

#include "FileManager.h"
#include "MacTypes.h"
#include "MemoryHandles.h"
#include "Resources.h"

using DescType = ResType;
using AEKeyword = FourCharCode;
using AEEventClass = FourCharCode;
using AEEventID = FourCharCode;
using AEReturnID = int16_t;
using AETransactionID = int32_t;

struct AEDesc {
    DescType descriptorType;
    Handle dataHandle;
};
using AEDescList = AEDesc;
using AERecord = AEDesc;
using AEAddressDesc = AEDesc;
using AppleEvent = AEDesc;

enum : DescType {
    typeNull = FourCharCodeOf("null"),
    typeWildCard = FourCharCodeOf("****"),
    typeBoolean = FourCharCodeOf("bool"),
    typeSInt16 = FourCharCodeOf("shor"),
    typeSInt32 = FourCharCodeOf("long"),
    typeType = FourCharCodeOf("type"),
    typeChar = FourCharCodeOf("TEXT"),
    typeFSRef = FourCharCodeOf("fsrf"),
    typeAlias = FourCharCodeOf("alis"),
    typeAEList = FourCharCodeOf("list"),
    typeAERecord = FourCharCodeOf("reco"),
    typeAppleEvent = FourCharCodeOf("aevt"),
};

enum : AEKeyword {
    keyDirectObject = FourCharCodeOf("----"),
    keyEventClassAttr = FourCharCodeOf("evcl"),
    keyEventIDAttr = FourCharCodeOf("evid"),
    keyAddressAttr = FourCharCodeOf("addr"),
    keyReturnIDAttr = FourCharCodeOf("rtid"),
    keyTransactionIDAttr = FourCharCodeOf("tran"),
};

constexpr OSErr errAECoercionFail = -1700;
constexpr OSErr errAEDescNotFound = -1701;
constexpr OSErr errAECorruptData = -1702;
constexpr OSErr errAEWrongDataType = -1703;
constexpr OSErr errAENotAEDesc = -1704;
constexpr OSErr errAEBadListItem = -1705;
constexpr OSErr errAENotAppleEvent = -1707;

constexpr AEReturnID kAutoGenerateReturnID = -1;
constexpr AETransactionID kAnyTransactionID = 0;

// Makes the descriptor empty: typeNull, no data.
void AEInitializeDesc(AEDesc* desc);
// typeNull gives an empty descriptor whatever the bytes; any other type gets a data handle
// holding a copy of the bytes. On failure the result is empty.
OSErr AECreateDesc(DescType typeCode, const void* dataPtr, Size dataSize, AEDesc* result);
// Disposes of the data handle and empties the descriptor.
OSErr AEDisposeDesc(AEDesc* desc);
OSErr AEDuplicateDesc(const AEDesc* desc, AEDesc* result);
Size AEGetDescDataSize(const AEDesc* desc);
// Copies at most maximumSize bytes of the data.
OSErr AEGetDescData(const AEDesc* desc, void* dataPtr, Size maximumSize);

// The same type or typeWildCard duplicates; an event becomes the record of its parameters; the
// Boolean and integer types convert into each other when the value fits; everything else fails
// with errAECoercionFail.
OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result);

// An empty list, or an empty record when isRecord. Factored lists are not offered: a prefix is
// refused with paramErr.
OSErr AECreateList(const void* factoringPtr, Size factoredSize, Boolean isRecord, AEDescList* resultList);
// Items of a list or a record, parameters of an event.
OSErr AECountItems(const AEDescList* list, long* count);
// Index from 1; 0 (or one past the end) appends. Lists only; records and events take keywords.
OSErr AEPutDesc(AEDescList* list, long index, const AEDesc* desc);
OSErr AEPutPtr(AEDescList* list, long index, DescType typeCode, const void* dataPtr, Size dataSize);
// Index from 1; keyword (may be null) receives the item's keyword (0 in a plain list).
OSErr AEGetNthDesc(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, AEDesc* result);

// Parameters of records and events: putting one replaces a parameter with the same keyword.
OSErr AEPutParamDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc);
OSErr AEPutParamPtr(AppleEvent* event, AEKeyword keyword, DescType typeCode, const void* dataPtr, Size dataSize);
// The parameter in the desired type (typeWildCard: as stored); errAEDescNotFound when absent,
// errAEWrongDataType when the container is neither a record nor an event.
OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result);

// An event of this process with its class, id, target, return and transaction ids as attributes.
OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, const AEAddressDesc* target,
                         AEReturnID returnID, AETransactionID transactionID, AppleEvent* result);
OSErr AEGetAttributeDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result);

// A file reference as a typeFSRef descriptor: our references are a path and an identity, so the
// data is those serialised, not a fixed-size record.
OSErr AECreateFSRefDesc(const FSRef& ref, AEDesc* result);
// The reference held by a typeFSRef descriptor; errAEWrongDataType for another type,
// errAECorruptData for data that is not a serialised reference.
OSErr AEGetFSRefDescData(const AEDesc* desc, FSRef* ref);
