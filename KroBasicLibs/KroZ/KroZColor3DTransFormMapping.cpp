// Mapping colours through the mesh, and the transform's ini data file.

#include "KroZColor3DTransForm.h"

#include <cstdio>

#include "KroZFigTetrahedron.h"
#include "KroZFileSpecify.h"
#include "KroZIniFileIO.h"
#include "KroZNoThrowAlloc.h"
#include "KroZPathSpecA.h"
#include "KroZStorageFile.h"

namespace {

constexpr double kTolerance = 1e-8;

// A file named by a path text, for the ini reader and writer.
class PathText : public KroZPathSpecA {
public:
    explicit PathText(const char* path) : m_pPath(path) {}
    KroZStorageFile* CreateStorageFile() const override
    {
        const KroZFileSpecify4html spec{KroZFileSpecify(m_pPath)};
        return KroZNewNoThrow<KroZStorageFile>(spec);
    }

private:
    const char* m_pPath;
};

struct ItemName {
    char text[32];
    ItemName(const char* prefix, int index) { std::snprintf(text, sizeof(text), "%s%d", prefix, index); }
};

// The names of one point or index section of the file.
struct SectionNames {
    const char* section;
    const char* count;
    const char* prefix;
};
constexpr SectionNames kSource{"SRC_PT", "SRC_CNT", "SRC"};
constexpr SectionNames kObject{"DST_PT", "DST_CNT", "DST"};
constexpr SectionNames kMesh{"OBJ_PT", "OBJ_CNT", "OBJ"};
constexpr SectionNames kBorder{"BOR_PT", "BOR_CNT", "BOR"};
constexpr const char* kWeight = "WEIGHT";

} // namespace

int16_t KroZColor3DTransForm::TransForm(const KroZVector3& x, KroZVector3* out) const
{
    const int objects = m_listObj.GetNum();
    auto object = [&](int index, KroZVector3* o) {
        if (index < 0 || index >= objects)
            return false;
        *o = m_listObj.Get(index)->m_Value;
        return true;
    };

    const int cells = m_listTetrahedron.GetNum();
    for (int i = 0; i < cells; ++i) {
        const KroZ3DTetrahedronInfo& t = m_listTetrahedron.Get(i)->m_Value;
        const KroZVector3 e1 = t.m_vec[1] - t.m_vec[0];
        const KroZVector3 e2 = t.m_vec[2] - t.m_vec[0];
        const KroZVector3 e3 = t.m_vec[3] - t.m_vec[0];
        const double det = KroZ3DDet(e1, e2, e3);
        if (det == 0.0)
            continue;
        const KroZVector3 c = KroZFigTetrahedron::SolveBasis(e1, e2, e3, det, x - t.m_vec[0]);
        const double u = c.v[0], v = c.v[1], w = c.v[2];
        if (!(u >= -kTolerance && v >= -kTolerance && w >= -kTolerance && (u + v) + w <= 1.0))
            continue;
        KroZVector3 o[4];
        if (!object(t.m_nIndex[0], &o[0]) || !object(t.m_nIndex[1], &o[1]) || !object(t.m_nIndex[2], &o[2]) ||
            !object(t.m_nIndex[3], &o[3]))
            continue;
        *out = ((o[3] - o[0]) * w + ((o[2] - o[0]) * v + (o[1] - o[0]) * u)) + o[0];
        return 0;
    }

    const int faces = m_listBorder.GetNum();
    for (int f = 0; f < faces; ++f) {
        const KroZ3DPlaneEquation& face = m_listBorder.Get(f)->m_Value;
        const KroZVector3 e1 = face.Corner(0) - m_vecWeightIn;
        const KroZVector3 e2 = face.Corner(1) - m_vecWeightIn;
        const KroZVector3 e3 = face.Corner(2) - m_vecWeightIn;
        const double det = KroZ3DDet(e1, e2, e3);
        if (det == 0.0)
            continue;
        const KroZVector3 c = KroZFigTetrahedron::SolveBasis(e1, e2, e3, det, x - m_vecWeightIn);
        const double u = c.v[0], v = c.v[1], w = c.v[2];
        if (!(u >= -kTolerance && v >= -kTolerance && w >= -kTolerance))
            continue;
        if (!(u + v + w > 1.0 || u <= kTolerance || v <= kTolerance || w <= kTolerance))
            continue;
        KroZVector3 o[3];
        if (!object(face.m_line[0].m_nIndex[0], &o[0]) || !object(face.m_line[1].m_nIndex[0], &o[1]) ||
            !object(face.m_line[2].m_nIndex[0], &o[2]))
            continue;
        const KroZVector3& g = m_vecWeightOut;
        *out = ((o[2] - g) * w + ((o[1] - g) * v + (o[0] - g) * u)) + g;
        return 1;
    }
    return ERR_NOT_MAPPED;
}

void KroZColor3DTransForm::CalcWeightPtOut()
{
    TransForm(m_vecWeightIn, &m_vecWeightOut);
}

int16_t KroZColor3DTransForm::Save3DTransFormData(const char* path) const
{
    if (path == nullptr)
        return KROZ_ERR_FAILED;
    return KroZTryAllocateStatus(
        [&]() -> int16_t {
            KroZIniFileIO ini;
            KroZIniFileIOSection section;
            auto put = [&]() -> int16_t {
                const int16_t status = ini.SetSection(&section, -1, 1);
                return status != KROZ_OK ? status : section.DeleteItemAll();
            };
            auto points = [&](const SectionNames& names, const KroZListTemplate<KroZVector3>& list) -> int16_t {
                int16_t status = section.SetSectionName(names.section);
                const int count = list.GetNum();
                if (status == KROZ_OK)
                    status = section.SetINT32S(names.count, count);
                for (int i = 0; i < count && status == KROZ_OK; ++i)
                    status = section.SetFLT64(ItemName(names.prefix, i).text, list.Get(i)->m_Value.v, 3, -1);
                return status != KROZ_OK ? status : put();
            };
            auto indices = [&](const SectionNames& names, int count, auto&& item) -> int16_t {
                int16_t status = section.SetSectionName(names.section);
                if (status == KROZ_OK)
                    status = section.SetINT32S(names.count, count);
                for (int i = 0; i < count && status == KROZ_OK; ++i)
                    status = item(ItemName(names.prefix, i).text, i);
                return status != KROZ_OK ? status : put();
            };

            int16_t status = points(kSource, m_listSrc);
            if (status == KROZ_OK)
                status = points(kObject, m_listObj);
            if (status == KROZ_OK) {
                status = indices(kMesh, m_listTetrahedron.GetNum(), [&](const char* key, int i) {
                    return section.SetINT32S(key, m_listTetrahedron.Get(i)->m_Value.m_nIndex, 4, -1);
                });
            }
            if (status == KROZ_OK) {
                status = indices(kBorder, m_listBorder.GetNum(), [&](const char* key, int i) {
                    return section.SetINT32S(key, m_listBorder.Get(i)->m_Value.m_nIndex, 3, -1);
                });
            }
            if (status == KROZ_OK)
                status = section.SetSectionName(kWeight);
            if (status == KROZ_OK)
                status = section.SetFLT64("WEIGHT_IN", m_vecWeightIn.v, 3, -1);
            if (status == KROZ_OK)
                status = ini.SetSection(&section, -1, 1);
            if (status == KROZ_OK)
                status = section.SetFLT64("WEIGHT_OUT", m_vecWeightOut.v, 3, -1);
            if (status == KROZ_OK)
                status = put();
            if (status == KROZ_OK)
                status = ini.WriteFile(PathText(path));
            return status;
        },
        KROZ_ERR_NO_MEMORY);
}

int16_t KroZColor3DTransForm::Read3DTransFormData(const char* path)
{
    m_listSrc.DelAll();
    m_listObj.DelAll();
    m_listBorder.DelAll();
    m_listTetrahedron.DelAll();
    if (path == nullptr)
        return KROZ_ERR_FAILED;
    const int16_t status = KroZTryAllocateStatus(
        [&]() -> int16_t {
            // A new ini object reads with the engine's application code page, -1 as shipped.
            KroZIniFileIO ini;
            const int16_t read = ini.ReadFile(PathText(path));
            return read != KROZ_OK ? read : ReadSections(ini);
        },
        KROZ_ERR_NO_MEMORY);
    // Part of a mesh, or a mesh with the weight points of an earlier state, would map colours
    // wrongly: a failed read leaves nothing to map through.
    if (status != KROZ_OK)
        ClearPrepared();
    return status;
}

namespace {

// The section at its position with the expected name.
int16_t TakeSection(KroZIniFileIO& ini, int position, const char* name, KroZIniFileIOSection** section)
{
    *section = ini.GetSection(position);
    if (*section == nullptr)
        return KroZColor3DTransForm::ERR_SECTION_MISSING;
    KroZString actual;
    const int16_t status = (*section)->GetSectionName(&actual);
    if (status != KROZ_OK)
        return status;
    if (!(*section)->CompareSectionName(name, 0, 0))
        return KroZColor3DTransForm::ERR_SECTION_NAME;
    return KROZ_OK;
}

// The count item, which may not promise more elements than the section holds items.
int16_t ReadCount(const KroZIniFileIOSection& section, const char* key, int* count)
{
    if (section.SearchINT32S(key, count, 1) != 1 || *count < 0 || *count >= section.GetItemNum())
        return KroZColor3DTransForm::ERR_ITEM;
    return KROZ_OK;
}

// The count item and every "%s%d" element item of the section at its position, each handed to
// readItem (section, key) -> status; the section's items are released afterwards.
template <class ReadItem>
int16_t ReadElements(KroZIniFileIO& ini, int position, const SectionNames& names, ReadItem&& readItem)
{
    KroZIniFileIOSection* section = nullptr;
    int16_t status = TakeSection(ini, position, names.section, &section);
    int count = 0;
    if (status == KROZ_OK)
        status = ReadCount(*section, names.count, &count);
    for (int i = 0; i < count && status == KROZ_OK; ++i)
        status = readItem(*section, ItemName(names.prefix, i).text);
    if (section != nullptr)
        section->DeleteItemAll();
    return status;
}

int16_t ReadPoints(KroZIniFileIO& ini, int position, const SectionNames& names, KroZListTemplate<KroZVector3>& list)
{
    return ReadElements(ini, position, names, [&](const KroZIniFileIOSection& section, const char* key) -> int16_t {
        KroZVector3 p;
        if (section.SearchFLT64(key, p.v, 3) != 3)
            return KroZColor3DTransForm::ERR_ITEM;
        return list.Ins(list.GetNum(), p);
    });
}

// Every element as exactly n indices into a list of `limit` points, handed to build.
template <int n, class Build>
int16_t ReadIndices(KroZIniFileIO& ini, int position, const SectionNames& names, int limit, Build&& build)
{
    return ReadElements(ini, position, names, [&](const KroZIniFileIOSection& section, const char* key) -> int16_t {
        int index[n];
        if (section.SearchINT32S(key, index, n) != n)
            return KroZColor3DTransForm::ERR_ITEM;
        for (int j = 0; j < n; ++j) {
            if (index[j] < 0 || index[j] >= limit)
                return KroZColor3DTransForm::ERR_ITEM;
        }
        return build(index);
    });
}

} // namespace

int16_t KroZColor3DTransForm::ReadSections(KroZIniFileIO& ini)
{
    const int sections = ini.GetSectionNum();
    if (sections < 2)
        return ERR_TOO_FEW_SECTIONS;
    int16_t status = ReadPoints(ini, 0, kSource, m_listSrc);
    if (status == KROZ_OK)
        status = ReadPoints(ini, 1, kObject, m_listObj);
    if (status != KROZ_OK)
        return status;
    // Object point i belongs to source point i: a file with unequal counts is malformed.
    if (m_listSrc.GetNum() != m_listObj.GetNum())
        return ERR_ITEM;
    if (sections <= 4) {
        status = PreCalc();
        return status != KROZ_OK ? status : CalcTransForm(1);
    }

    const int n = m_listSrc.GetNum();
    auto point = [this](int i) { return m_listSrc.Get(i)->m_Value; };
    status = ReadIndices<4>(ini, 2, kMesh, n, [&](const int* i) {
        KroZ3DTetrahedronInfo t;
        t.CalcEquation(point(i[0]), point(i[1]), point(i[2]), point(i[3]), i[0], i[1], i[2], i[3]);
        return m_listTetrahedron.Ins(m_listTetrahedron.GetNum(), t);
    });
    if (status == KROZ_OK) {
        status = ReadIndices<3>(ini, 3, kBorder, n, [&](const int* i) {
            KroZ3DPlaneEquation face;
            face.CalcEquation(point(i[0]), point(i[1]), point(i[2]), i[0], i[1], i[2]);
            return m_listBorder.Ins(m_listBorder.GetNum(), face);
        });
    }
    if (status != KROZ_OK)
        return status;
    KroZIniFileIOSection* weight = nullptr;
    status = TakeSection(ini, 4, kWeight, &weight);
    if (status != KROZ_OK)
        return status;
    KroZVector3 in, out;
    if (weight->SearchFLT64("WEIGHT_IN", in.v, 3) != 3 || weight->SearchFLT64("WEIGHT_OUT", out.v, 3) != 3)
        return ERR_ITEM;
    weight->DeleteItemAll();
    m_vecWeightIn = in;
    m_vecWeightOut = out;
    return KROZ_OK;
}
