#include "KroZArea.h"

#include "AreaFormatSession.h"
#include "KroZFile.h"
#include "KroZFileFormat.h"
#include "KroZFileSpecify.h"
#include "KroZStatus.h"
#include "KroZStorageMemory.h"
#include "PlatformFileTempTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct CountingArea : KroZArea {
    int notified = 0;
    void onSetMapping() override { ++notified; }
};

TEST(KroZArea, CodesAndCrossings)
{
    KroZArea a;
    EXPECT_EQ(a.ClassID(), 0x4152455Au);
    EXPECT_EQ(a.Kind(), 0x41524541u);
    EXPECT_FALSE(a.IsNeedCalcCross());
    a.SetValidRect(KroZRectW(10, 20, 30, 40));
    double out[2] = {0, 0};
    EXPECT_EQ(a.CalcCrossPoint(20, out, 2), 2);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 30);
    EXPECT_EQ(a.CalcCrossPoint(40, out, 2), 2);
    EXPECT_EQ(a.CalcCrossPoint(41, out, 2), 0);
    EXPECT_EQ(a.CalcCrossPoint(std::numeric_limits<double>::quiet_NaN(), out, 2), 0);
    EXPECT_EQ(a.CalcCrossPoint(30, out, 1), -1);
}

TEST(KroZArea, ValidRectThroughBothMappings)
{
    KroZArea a;
    a.SetValidRect(KroZRectW(10, 20, 30, 40));
    KroZMapping2 own;
    own.SetMapping(2.0, KroZPoint(5, 6));
    a.SetMapping(own);
    KroZRectW r = a.GetValidRect();
    EXPECT_EQ(r.left, 25);
    EXPECT_EQ(r.bottom, 86);
    KroZMapping2 outer;
    outer.SetMapping(0.5, KroZPoint(10, 0));
    a.SetMapPtr(&outer);
    r = a.GetValidRect();
    EXPECT_EQ(r.left, 5);   // (10 - 10) / 0.5 * 2 + 5
    EXPECT_EQ(r.top, 86);   // (20 - 0) / 0.5 * 2 + 6

    // Copies drop the mapping pointer, and so does a remake.
    const KroZArea copy(a);
    EXPECT_EQ(copy.GetMapPtr(), nullptr);
    std::unique_ptr<KroZArea> dup(a.Dup());
    EXPECT_EQ(dup->GetMapPtr(), nullptr);
    EXPECT_TRUE(*dup == a);
    a.RemakeOnTCCB(0);
    EXPECT_EQ(a.GetMapPtr(), &outer);
    a.RemakeOnTCCB(1);
    EXPECT_EQ(a.GetMapPtr(), nullptr);
}

TEST(KroZArea, EqualityUsesTheIntegerForms)
{
    KroZArea a, b;
    a.SetValidRect(KroZRectW(1, 2, 3, 4));
    b.SetValidRect(KroZRectW(1, 2, 3, 4));
    KroZMapping2 m;
    m.SetMapping(1.0, _KROZVECTOR2{0.2, 0});
    b.SetMapping(m);
    EXPECT_TRUE(a == b);
    m.SetMapping(1.0, _KROZVECTOR2{0.7, 0});
    b.SetMapping(m);
    EXPECT_TRUE(a != b);
    KroZArea c;
    c.SetValidRect(KroZRectW(1, 2, 3, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(c == c);
}

TEST(KroZArea, MappingCompositionAndRelativeMappings)
{
    CountingArea a;
    KroZMapping2 own;
    own.SetMapping(2.0, _KROZVECTOR2{3, 4});
    a.SetMapping(own);
    EXPECT_EQ(a.notified, 1);
    a.SetMapping(own);
    EXPECT_EQ(a.notified, 1);

    KroZMapping2 outer;
    outer.SetMapping(3.0, _KROZVECTOR2{1, 1});
    const KroZMapping2 composed = a.GetMapping(&outer);
    EXPECT_EQ(composed.m_ZoomX, 6.0);
    EXPECT_EQ(composed.m_OffsetX, 10.0);

    KroZMapping2 base;
    base.SetMapping(0.5, _KROZVECTOR2{1, 2});
    a.SetMapping(own, &base);
    EXPECT_EQ(a.m_Mapping.m_ZoomX, 4.0);
    EXPECT_EQ(a.m_Mapping.m_OffsetX, 4.0);
    EXPECT_EQ(a.m_Mapping.m_OffsetY, 4.0);

    // A relative zoom that is not a positive number gives the identity.
    KroZMapping2 broken;
    broken.m_ZoomX = std::numeric_limits<double>::quiet_NaN();
    a.SetMapping(own, &broken);
    EXPECT_EQ(a.m_Mapping.m_ZoomX, 1.0);
    EXPECT_EQ(a.m_Mapping.m_nOffsetX, 0);
}

TEST(KroZArea, RecordRoundTrips)
{
    KroZArea a;
    a.SetValidRect(KroZRectW(1.5, 2, 30, 40));
    KroZMapping2 m;
    m.SetMapping(0.25, _KROZVECTOR2{8, 9});
    a.SetMapping(m);

    AreaFormatSession s;
    ASSERT_EQ(a.WriteTo(s.File(), 1), 0);
    std::vector<uint8_t> bytes = s.Bytes();
    EXPECT_EQ(bytes.size(), 8u + 32 + 40);
    uint32_t length;
    std::memcpy(&length, bytes.data() + 4, 4);
    EXPECT_EQ(length, 80u);
    s.Put<uint32_t>(0xABCD);

    CountingArea back;
    back.m_pLink = &back;
    s.Seek(0);
    ASSERT_EQ(back.ReadFrom(s.File(), 1), 0);
    EXPECT_EQ(back.m_pLink, nullptr);
    EXPECT_EQ(back.notified, 1);
    EXPECT_EQ(back.m_nMappingPresent, 1);
    EXPECT_TRUE(back == a);
    EXPECT_EQ(back.m_ValidRect.left, 1.5);
    EXPECT_EQ(s.Pos(), 80u);

    // Without the header only the 40 bytes of the body.
    AreaFormatSession bare;
    ASSERT_EQ(a.WriteTo(bare.File(), 0), 0);
    EXPECT_EQ(bare.Bytes().size(), 40u);
    bare.Seek(0);
    KroZArea plain;
    ASSERT_EQ(plain.ReadFrom(bare.File(), 0), 0);
    EXPECT_EQ(plain.m_ValidRect.bottom, 40);

    // A stored length shorter than what was read is refused.
    s.PutAt<uint32_t>(4, 0x10);
    s.Seek(0);
    EXPECT_EQ(back.ReadFrom(s.File(), 1), KROZ_ERR_FORMAT_VERSION);

    // No container at all.
    for (uint8_t withHeader : {0, 1}) {
        EXPECT_EQ(a.WriteTo(nullptr, withHeader), KROZ_ERR_INVALID_ARG);
        EXPECT_EQ(back.ReadFrom(nullptr, withHeader), KROZ_ERR_INVALID_ARG);
    }
    EXPECT_EQ(m.WriteTo(nullptr), KROZ_ERR_INVALID_ARG);
    EXPECT_EQ(m.ReadFrom(nullptr), KROZ_ERR_INVALID_ARG);
}

// A layer file holds its area in a session of type 10 whose sub-type is the area's class code,
// written with the record header, or in the older type 4 without it. The reader makes the object
// back from that code through the registered creator, as the layer does.
class KroZAreaFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_pPrevious = KroZAreaCreator::Register(); }
    void TearDown() override { KroZObject::SetCreator(m_pPrevious); }

    static KroZArea Sample()
    {
        KroZArea a;
        a.SetValidRect(KroZRectW(-3.25, 7, 640.5, 480));
        KroZMapping2 m;
        m.SetMapping(1.5, _KROZVECTOR2{-12.5, 33});
        a.SetMapping(m);
        return a;
    }

    static void WriteLayerSessions(KroZFileFormat& file)
    {
        KroZArea a = Sample();
        ASSERT_EQ(file.BeginSession(10, a.ClassID()), 0);
        ASSERT_EQ(a.WriteTo(&file, 1), 0);
        ASSERT_EQ(file.EndSession(), 0);
        ASSERT_EQ(file.BeginSession(4, a.ClassID()), 0);
        ASSERT_EQ(a.WriteTo(&file, 0), 0);
        ASSERT_EQ(file.EndSession(), 0);
        // A code no creator knows: the reader skips the session.
        ASSERT_EQ(file.BeginSession(10, 0x4F564C59), 0);
        ASSERT_EQ(a.WriteTo(&file, 1), 0);
        ASSERT_EQ(file.EndSession(), 0);
    }

    // Reads every session as a layer does and checks what came back.
    static void ReadLayerSessions(KroZFileFormat& file)
    {
        const KroZArea expected = Sample();
        uint32_t type = 0, subType = 0, length = 0;
        int sessions = 0, made = 0;
        while (file.ReadSessionHeader(&type, &subType, &length) == 0) {
            ++sessions;
            std::unique_ptr<KroZObject> object(KroZObject::CreateObject(subType));
            if (!object)
                continue;
            auto* area = dynamic_cast<KroZArea*>(object.get());
            ASSERT_NE(area, nullptr);
            ++made;
            ASSERT_EQ(area->ReadFrom(&file, type == 10 ? 1 : 0), 0) << type;
            std::unique_ptr<KroZArea> kept(area->Dup());
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->m_ValidRect.left, -3.25);
            EXPECT_EQ(kept->m_ValidRect.right, 640.5);
            if (type == 10) {
                EXPECT_EQ(length, 80u);
                EXPECT_TRUE(*kept == expected);
                EXPECT_EQ(kept->m_Mapping.m_ZoomX, 1.5);
                EXPECT_EQ(kept->m_Mapping.m_OffsetX, -12.5);
            } else {
                EXPECT_EQ(length, 40u);
                EXPECT_EQ(kept->m_Mapping.m_ZoomX, 1.0);
            }
        }
        EXPECT_EQ(sessions, 3);
        EXPECT_EQ(made, 2);
    }

    KroZObject* m_pPrevious = nullptr;
};

TEST_F(KroZAreaFileTest, TheCreatorMakesAreasFromTheirCodeOnly)
{
    KroZAreaCreator creator;
    std::unique_ptr<KroZObject> made(creator.CreateFromData(KroZArea::kClassID));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->ClassID(), 0x4152455Au);
    EXPECT_EQ(made->Kind(), 0x41524541u);
    EXPECT_EQ(creator.CreateFromData(KroZArea::kKind), nullptr);
    EXPECT_EQ(creator.Kind(), KroZObject::kKindBase);
    // The registered instance answers through the root class, and registering again keeps it.
    KroZObject* registered = KroZAreaCreator::Register();
    EXPECT_EQ(KroZAreaCreator::Register(), registered);
    std::unique_ptr<KroZObject> area(KroZObject::CreateObject(KroZArea::kClassID));
    ASSERT_NE(area, nullptr);
    EXPECT_NE(dynamic_cast<KroZArea*>(area.get()), nullptr);
    KroZArea plain;
    EXPECT_EQ(plain.CreateFromData(KroZArea::kClassID), nullptr);
}

TEST_F(KroZAreaFileTest, RoundTripInMemory)
{
    KroZStorageMemoryWrite memory;
    {
        KroZFileFormat_Storage writer(memory);
        ASSERT_EQ(writer.Create(nullptr), 0);
        WriteLayerSessions(writer);
        ASSERT_EQ(writer.Close(), 0);
    }
    ASSERT_EQ(memory.SetMarker(0, KroZStorage::EStorageFrom_Begin), 0);
    KroZFileFormat_Storage reader(memory);
    ReadLayerSessions(reader);
}

TEST_F(KroZAreaFileTest, RoundTripInAFile)
{
    PlatformFileTempTree tree;
    const KroZFileSpecify spec(tree.Path("layer").c_str());
    {
        KroZFileFormat writer;
        ASSERT_EQ(writer.Create(&spec), 0);
        WriteLayerSessions(writer);
        ASSERT_EQ(writer.Close(), 0);
    }
    KroZFileFormat reader;
    ASSERT_EQ(reader.OpenForRead(&spec), 0);
    ReadLayerSessions(reader);
}

// Damaged area records in a file: a record cut inside its body, one whose stored length cannot
// hold what it holds, one cut inside its header and a mapping block cut short.
TEST_F(KroZAreaFileTest, DamagedRecordsAreRefusedWithTheirStatus)
{
    KroZArea a = Sample();
    AreaFormatSession whole;
    ASSERT_EQ(a.WriteTo(whole.File(), 1), 0);
    const std::vector<uint8_t> record = whole.Bytes();
    ASSERT_EQ(record.size(), 80u);
    std::vector<uint8_t> shortLength = record;
    shortLength[4] = 12;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int16_t status;
    };
    const Case cases[] = {
        {"cut in the body", std::vector<uint8_t>(record.begin(), record.begin() + 60), KROZ_ERR_FILE_END},
        {"cut in the mapping", std::vector<uint8_t>(record.begin(), record.begin() + 30), KROZ_ERR_FILE_END},
        {"cut in the header", std::vector<uint8_t>(record.begin(), record.begin() + 6), KROZ_ERR_FILE_END},
        {"length too short", shortLength, KROZ_ERR_FORMAT_VERSION},
    };
    PlatformFileTempTree tree;
    for (const Case& c : cases) {
        const KroZFileSpecify spec(tree.Path(c.name).c_str());
        {
            KroZFileFormat writer;
            ASSERT_EQ(writer.Create(&spec), 0);
            ASSERT_EQ(writer.BeginSession(10, KroZArea::kClassID), 0);
            ASSERT_EQ(writer.Write(c.bytes.data(), uint32_t(c.bytes.size())), 0);
            ASSERT_EQ(writer.EndSession(), 0);
            ASSERT_EQ(writer.Close(), 0);
        }
        KroZFileFormat reader;
        ASSERT_EQ(reader.OpenForRead(&spec), 0);
        uint32_t subType = 0;
        ASSERT_EQ(reader.ReadSessionHeader(nullptr, &subType, nullptr), 0);
        std::unique_ptr<KroZObject> object(KroZObject::CreateObject(subType));
        auto* area = dynamic_cast<KroZArea*>(object.get());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->ReadFrom(&reader, 1), c.status) << c.name;
    }
}

} // namespace
