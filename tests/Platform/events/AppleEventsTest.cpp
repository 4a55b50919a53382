#include "AppleEvents.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string BytesOf(const AEDesc& desc)
{
    std::string bytes(size_t(AEGetDescDataSize(&desc)), '\0');
    AEGetDescData(&desc, bytes.data(), Size(bytes.size()));
    return bytes;
}

int32_t LongOf(const AEDesc& desc)
{
    int32_t value = 0;
    EXPECT_EQ(desc.descriptorType, typeSInt32);
    AEGetDescData(&desc, &value, sizeof value);
    return value;
}

} // namespace

TEST(AppleEvents, ListsKeepOrderAndNest)
{
    AEDescList list;
    ASSERT_EQ(AECreateList(nullptr, 0, false, &list), noErr);
    for (int32_t value : {1, 2, 3})
        ASSERT_EQ(AEPutPtr(&list, 0, typeSInt32, &value, sizeof value), noErr);
    const int32_t replacement = 20;
    ASSERT_EQ(AEPutPtr(&list, 2, typeSInt32, &replacement, sizeof replacement), noErr);
    EXPECT_EQ(AEPutPtr(&list, 9, typeSInt32, &replacement, sizeof replacement), errAEBadListItem);

    AEDescList outer;
    ASSERT_EQ(AECreateList(nullptr, 0, false, &outer), noErr);
    ASSERT_EQ(AEPutDesc(&outer, 0, &list), noErr);
    AEDesc inner;
    AEKeyword keyword = 1;
    ASSERT_EQ(AEGetNthDesc(&outer, 1, typeWildCard, &keyword, &inner), noErr);
    EXPECT_EQ(keyword, 0u);
    long count = 0;
    ASSERT_EQ(AECountItems(&inner, &count), noErr);
    EXPECT_EQ(count, 3);
    AEDesc item;
    for (const auto& [index, value] : {std::pair{1L, 1}, {2L, 20}, {3L, 3}}) {
        ASSERT_EQ(AEGetNthDesc(&inner, index, typeWildCard, nullptr, &item), noErr);
        EXPECT_EQ(LongOf(item), value);
        AEDisposeDesc(&item);
    }
    EXPECT_EQ(AEGetNthDesc(&inner, 4, typeWildCard, nullptr, &item), errAEBadListItem);
    EXPECT_EQ(AEGetNthDesc(&inner, 0, typeWildCard, nullptr, &item), errAEBadListItem);
    EXPECT_EQ(item.descriptorType, typeNull);
    EXPECT_EQ(AEPutParamPtr(&list, keyDirectObject, typeSInt32, &replacement, sizeof replacement),
              errAEWrongDataType);
    EXPECT_EQ(AECreateList("x", 1, false, &item), paramErr);  // factored lists are not offered
    for (AEDesc* desc : {&inner, &outer, &list})
        AEDisposeDesc(desc);
}

TEST(AppleEvents, EventAttributesParametersAndCoercion)
{
    AEAddressDesc target;
    ASSERT_EQ(AECreateDesc(FourCharCodeOf("psn "), "12345678", 8, &target), noErr);
    AppleEvent event;
    ASSERT_EQ(AECreateAppleEvent(FourCharCodeOf("aevt"), FourCharCodeOf("odoc"), &target, 7, 9, &event), noErr);
    const int16_t flag = 300;
    ASSERT_EQ(AEPutParamPtr(&event, FourCharCodeOf("flag"), typeSInt16, &flag, sizeof flag), noErr);
    ASSERT_EQ(AEPutParamPtr(&event, keyDirectObject, typeChar, "doc", 3), noErr);
    ASSERT_EQ(AEPutParamPtr(&event, keyDirectObject, typeChar, "file", 4), noErr);  // replaces

    AEDesc attribute;
    ASSERT_EQ(AEGetAttributeDesc(&event, keyAddressAttr, typeWildCard, &attribute), noErr);
    EXPECT_EQ(attribute.descriptorType, FourCharCodeOf("psn "));
    EXPECT_EQ(BytesOf(attribute), "12345678");
    AEDisposeDesc(&attribute);
    ASSERT_EQ(AEGetAttributeDesc(&event, keyEventIDAttr, typeWildCard, &attribute), noErr);
    EXPECT_EQ(BytesOf(attribute), std::string(reinterpret_cast<const char*>("codo"), 4));  // 'odoc' in memory
    AEDisposeDesc(&attribute);
    // Attributes are not parameters.
    EXPECT_EQ(AEGetParamDesc(&event, keyAddressAttr, typeWildCard, &attribute), errAEDescNotFound);

    AERecord record;
    ASSERT_EQ(AECoerceDesc(&event, typeAERecord, &record), noErr);
    long count = 0;
    ASSERT_EQ(AECountItems(&record, &count), noErr);
    EXPECT_EQ(count, 2);
    AEDesc parameter;
    ASSERT_EQ(AEGetParamDesc(&record, keyDirectObject, typeWildCard, &parameter), noErr);
    EXPECT_EQ(BytesOf(parameter), "file");
    AEDisposeDesc(&parameter);
    ASSERT_EQ(AEGetParamDesc(&record, FourCharCodeOf("flag"), typeSInt32, &parameter), noErr);
    EXPECT_EQ(LongOf(parameter), 300);
    AEDisposeDesc(&parameter);
    EXPECT_EQ(AEGetParamDesc(&record, FourCharCodeOf("flag"), typeBoolean, &parameter), errAECoercionFail);
    EXPECT_EQ(AEGetAttributeDesc(&record, keyAddressAttr, typeWildCard, &parameter), errAENotAppleEvent);
    EXPECT_EQ(AECoerceDesc(&target, typeAERecord, &parameter), errAECoercionFail);
    EXPECT_EQ(parameter.descriptorType, typeNull);
    for (AEDesc* desc : {&record, &event, &target})
        AEDisposeDesc(desc);
}

TEST(AppleEvents, CorruptContainerDataIsRefused)
{
    AEDesc list;
    const char truncated[] = {0, 0, 0, 0, 'g', 'n', 'o', 'l', 0, 0, 0, 0, 100, 0, 0, 0, 1, 2};
    ASSERT_EQ(AECreateDesc(typeAEList, truncated, sizeof truncated, &list), noErr);
    long count = 0;
    EXPECT_EQ(AECountItems(&list, &count), errAECorruptData);
    AEDesc item;
    EXPECT_EQ(AEGetNthDesc(&list, 1, typeWildCard, nullptr, &item), errAECorruptData);
    AEDisposeDesc(&list);

    AEDesc ref;
    ASSERT_EQ(AECreateDesc(typeFSRef, "short", 5, &ref), noErr);
    FSRef out;
    EXPECT_EQ(AEGetFSRefDescData(&ref, &out), errAECorruptData);
    AEDisposeDesc(&ref);
    AEDesc nothing;
    ASSERT_EQ(AECreateDesc(typeNull, "ignored", 7, &nothing), noErr);
    EXPECT_EQ(nothing.dataHandle, nullptr);
    EXPECT_EQ(AEGetFSRefDescData(&nothing, &out), errAEWrongDataType);
}
