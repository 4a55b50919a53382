#include "KroZImageFileIORead.h"

#include <gtest/gtest.h>

namespace {

// A reader whose every step is scripted, recording what was called.
class ScriptedReader : public KroZImageFileIORead {
public:
    int16_t openStatus = 0;
    bool bMakeInfo = true;
    int16_t readStatus = 0;
    int32_t storedSizes = 1;
    int opened = 0;
    int closed = 0;
    int deleted = 0;

    KroZImageFileIOLayerInfo* CreateLayerInfo() override { return bMakeInfo ? new KroZImageFileIOLayerInfo : nullptr; }
    void DeleteLayerInfo(KroZImageFileIOLayerInfo* pInfo) override
    {
        ++deleted;
        delete pInfo;
    }
    int16_t OpenFile(KroZPathSpecA const&, int32_t* pWidth, int32_t* pHeight) override
    {
        ++opened;
        *pWidth = 11;
        *pHeight = 22;
        return openStatus;
    }
    void CloseFile() override { ++closed; }
    int16_t ReadLayerInfo(KroZImageFileIOLayerInfo* pInfo, int32_t index) override
    {
        EXPECT_EQ(0, index);
        pInfo->SetImageSizeCount(storedSizes);
        if (storedSizes > 0)
            pInfo->SetImageSize(4000, 3000, 0);
        return readStatus;
    }
};

TEST(KroZImageFileIOReadTest, GetImageSize)
{
    struct Case {
        char const* name;
        int16_t openStatus;
        bool bMakeInfo;
        int16_t readStatus;
        int32_t storedSizes;
        int16_t status;
        int32_t width;
        int closed;
    } const cases[] = {
        {"from layer 0", 0, true, 0, 1, 0, 4000, 1},
        {"no stored size", 0, true, 0, 0, 0, 11, 1},
        {"read fails", 0, true, -5, 1, -5, 11, 1},
        {"no record", 0, false, 0, 1, -1, 11, 1},
        {"open fails", -43, true, 0, 1, -43, 11, 0},
    };
    for (Case const& c : cases) {
        ScriptedReader reader;
        reader.openStatus = c.openStatus;
        reader.bMakeInfo = c.bMakeInfo;
        reader.readStatus = c.readStatus;
        reader.storedSizes = c.storedSizes;
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_EQ(c.status, reader.GetImageSize(KroZPathSpecA(), &width, &height)) << c.name;
        EXPECT_EQ(c.width, width) << c.name;
        EXPECT_EQ(c.closed, reader.closed) << c.name;
        EXPECT_EQ(c.bMakeInfo && c.openStatus == 0 ? 1 : 0, reader.deleted) << c.name;
    }
}

}  // namespace
