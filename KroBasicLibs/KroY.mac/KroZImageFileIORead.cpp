#include "KroZImageFileIORead.h"

int16_t KroZImageFileIORead::GetImageSize(KroZPathSpecA const& path, int32_t* pWidth, int32_t* pHeight)
{
    int16_t status = OpenFile(path, pWidth, pHeight);
    if (status != 0)
        return status;
    KroZImageFileIOLayerInfo* pInfo = CreateLayerInfo();
    if (!pInfo) {
        status = -1;
    } else {
        status = ReadLayerInfo(pInfo, 0);
        if (status == 0 && pInfo->GetImageSizeCount() > 0)
            status = pInfo->GetImageSize(pWidth, pHeight, 0);
        DeleteLayerInfo(pInfo);
    }
    CloseFile();
    return status;
}
