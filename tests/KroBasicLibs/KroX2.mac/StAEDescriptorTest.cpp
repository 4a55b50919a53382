#include "StAEDescriptor.h"

#include "PlatformFileTempTree.h"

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

template <typename Value>
std::string BytesOfValue(Value value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace

TEST(StAEDescriptor, TypesAndBytes)
{
    const unsigned char pascal[] = "\x05hello";
    const struct Case {
        const char* name;
        StAEDescriptor desc;
        DescType type;
        std::string bytes;
    } cases[] = {
        {"bool", StAEDescriptor(static_cast<unsigned char>(1)), typeBoolean, std::string(1, '\1')},
        {"shor", StAEDescriptor(short(-2)), typeSInt16, BytesOfValue(int16_t(-2))},
        {"long", StAEDescriptor(70000), typeSInt32, BytesOfValue(int32_t(70000))},
        {"type", StAEDescriptor(0x61626364u), typeType, BytesOfValue(uint32_t(0x61626364))},
        {"TEXT", StAEDescriptor(pascal), typeChar, "hello"},
        {"raw", StAEDescriptor(FourCharCodeOf("abcd"), "xy", 2), FourCharCodeOf("abcd"), "xy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.desc.DescriptorType(), c.type);
        EXPECT_EQ(BytesOf(c.desc), c.bytes);
        StAEDescriptor copy(c.desc);
        EXPECT_NE(static_cast<const AEDesc&>(copy).dataHandle, static_cast<const AEDesc&>(c.desc).dataHandle);
        EXPECT_EQ(BytesOf(copy), c.bytes);
    }
    StAEDescriptor empty;
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(empty.DescriptorType(), typeNull);
    StAEDescriptor reassigned(3);
    reassigned.Assign(short(4)).Assign(reassigned);
    EXPECT_EQ(reassigned.DescriptorType(), typeSInt16);
    reassigned.Dispose();
    EXPECT_TRUE(reassigned.IsNull());
    StAEDescriptor refused(FourCharCodeOf("abcd"), nullptr, 3);  // creation failures stay empty
    EXPECT_TRUE(refused.IsNull());
}

TEST(StAEDescriptor, FileReferenceRoundTrip)
{
    PlatformFileTempTree tree;
    tree.WriteFile("file.txt", "x");
    const std::string path = tree.Path("file.txt");
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(path.c_str(), &ref, nullptr), noErr);
    StAEDescriptor desc(ref);
    EXPECT_EQ(desc.DescriptorType(), typeFSRef);
    FSRef back;
    ASSERT_EQ(AEGetFSRefDescData(desc, &back), noErr);
    EXPECT_EQ(FSCompareFSRefs(&ref, &back), noErr);
}

TEST(StAEDescriptor, ParametersOfEventsAndRecords)
{
    StAEDescriptor event;
    ASSERT_EQ(AECreateAppleEvent(FourCharCodeOf("core"), FourCharCodeOf("delo"), nullptr, kAutoGenerateReturnID,
                                 kAnyTransactionID, event),
              noErr);
    StAEDescriptor list;
    ASSERT_EQ(AECreateList(nullptr, 0, false, list), noErr);
    ASSERT_EQ(AEPutDesc(list, 0, StAEDescriptor(7)), noErr);
    ASSERT_EQ(AEPutParamDesc(event, keyDirectObject, list), noErr);
    ASSERT_EQ(AEPutParamDesc(event, FourCharCodeOf("flag"), StAEDescriptor(short(1))), noErr);

    StAEDescriptor direct(event, keyDirectObject);
    EXPECT_EQ(direct.DescriptorType(), typeAEList);
    long count = 0;
    EXPECT_EQ(AECountItems(direct, &count), noErr);
    EXPECT_EQ(count, 1);
    StAEDescriptor flag(event, FourCharCodeOf("flag"), typeSInt32);  // coerced from 'shor'
    EXPECT_EQ(flag.DescriptorType(), typeSInt32);
    EXPECT_EQ(BytesOf(flag), BytesOfValue(int32_t(1)));

    StAEDescriptor fetched;
    EXPECT_EQ(fetched.GetParamDesc(event, FourCharCodeOf("none"), typeWildCard), errAEDescNotFound);
    EXPECT_TRUE(fetched.IsNull());
    EXPECT_EQ(fetched.GetOptionalParamDesc(event, FourCharCodeOf("flag"), typeBoolean), noErr);
    EXPECT_EQ(BytesOf(fetched), std::string(1, '\1'));
    EXPECT_EQ(fetched.GetParamDesc(event, FourCharCodeOf("flag"), typeChar), errAECoercionFail);
    EXPECT_TRUE(fetched.IsNull());

    // Neither event nor record: taken as a record first, which 'TEXT' cannot become.
    StAEDescriptor text(reinterpret_cast<const unsigned char*>("\x02hi"));
    EXPECT_TRUE(StAEDescriptor(text, keyDirectObject).IsNull());
    EXPECT_TRUE(StAEDescriptor(StAEDescriptor(), keyDirectObject).IsNull());
}
