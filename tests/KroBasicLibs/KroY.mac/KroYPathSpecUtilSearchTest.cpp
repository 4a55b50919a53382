#include "KroYPathSpecUtil.h"

#include "FileUtilFixture.h"
#include "KroZProgress.h"

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class CancelProgress : public KroZProgress {
public:
    bool IsCancel() override { return m_bCancel; }
    bool m_bCancel = false;
};

// a.jpg b.JPG c.txt, hidden and linked items, sub1/d.jpg sub1/deep/e.jpg sub2/f.jpg.
class UtilFilesFolderSearch : public FileUtilFixture {
protected:
    void SetUp() override
    {
        FileUtilFixture::SetUp();
        Put("a.jpg", "a");
        Put("b.JPG", "b");
        Put("c.txt", "c");
        Put(".hidden.jpg", "h");
        m_Tree.MakeLink("link.jpg", m_Tree.Path("a.jpg"));
        m_Tree.MakeFolder("sub1/deep");
        Put("sub1/d.jpg", "d");
        Put("sub1/deep/e.jpg", "e");
        m_Tree.MakeFolder("sub2");
        Put("sub2/f.jpg", "f");
        m_Tree.MakeFolder(".hiddendir");
        Put(".hiddendir/g.jpg", "g");
        m_Tree.MakeLink("linkdir", m_Tree.Path("sub1"));
    }

    int Search(int depth, KroZListTemplate<KroYPathSpecDirA>* folders, KroYPathSpecUtil::SearchFilter filter = nullptr,
               void* user = nullptr, KroZProgress* progress = nullptr, bool jpegOnly = true)
    {
        return KroYPathSpecUtil::SearchFiles(&m_Files, Dir(""), &m_Jpeg, jpegOnly ? 1 : 0, depth, folders,
                                                  progress, filter, user, 0,
                                                  KroYPathSpecUtil::SEARCH_FOLDER_MODE_NONE);
    }

    const KroYPathSpecFileKind m_Jpeg{".jpg"};
    KroZListTemplate<KroYPathSpecA> m_Files;
};

TEST_F(UtilFilesFolderSearch, DepthDecidesHowFarFoldersAreEntered)
{
    struct Case {
        int depth;
        Strings files;
        Strings folders;
    };
    const Case cases[] = {
        {0, {"a.jpg", "b.JPG"}, {}},
        {1, {"a.jpg", "b.JPG", "sub1/d.jpg", "sub2/f.jpg"}, {"sub1", "sub2"}},
        {-1, {"a.jpg", "b.JPG", "sub1/d.jpg", "sub1/deep/e.jpg", "sub2/f.jpg"}, {"sub1", "sub1/deep", "sub2"}},
        {-5, {"a.jpg", "b.JPG", "sub1/d.jpg", "sub1/deep/e.jpg", "sub2/f.jpg"}, {"sub1", "sub1/deep", "sub2"}},
    };
    for (const Case& c : cases) {
        m_Files.DelAll();
        KroZListTemplate<KroYPathSpecDirA> folders;
        EXPECT_EQ(Search(c.depth, &folders), 0) << c.depth;
        EXPECT_EQ(Sorted(m_Files), c.files) << c.depth;
        EXPECT_EQ(Sorted(folders), c.folders) << c.depth;
    }
}

TEST_F(UtilFilesFolderSearch, FolderListIsPreOrderAndFilesComeWhereTheirFolderWasMet)
{
    KroZListTemplate<KroYPathSpecDirA> folders;
    ASSERT_EQ(Search(-1, &folders), 0);
    const Strings order = Relative(folders);
    const auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("sub1"), at("sub1/deep"));
    const Strings files = Relative(m_Files);
    const auto fileAt = [&](const std::string& name) { return std::find(files.begin(), files.end(), name) - files.begin(); };
    // sub1's subtree is contiguous: nothing of the root or of sub2 sits between its files.
    EXPECT_EQ(std::abs(fileAt("sub1/d.jpg") - fileAt("sub1/deep/e.jpg")), 1);
}

TEST_F(UtilFilesFolderSearch, DepthMinusTwoOffersSubFoldersToTheFilterAsPaths)
{
    auto notSub2 = [](KroYPathSpecA const& candidate, void*) -> unsigned char {
        return std::string(static_cast<const char*>(candidate.GetFileName())) != "sub2";
    };
    EXPECT_EQ(Search(-2, nullptr, notSub2, nullptr, nullptr, false), 0);
    EXPECT_EQ(Sorted(m_Files), (Strings{"a.jpg", "b.JPG", "c.txt", "sub1"}));
}

TEST_F(UtilFilesFolderSearch, SharedExtensionsOfferAFileOncePerKindUntilTaken)
{
    int calls = 0;
    auto refuse = [](KroYPathSpecA const&, void* user) -> unsigned char {
        ++*static_cast<int*>(user);
        return 0;
    };
    const KroYPathSpecFileKind kinds[] = {KroYPathSpecFileKind(".JPG"), KroYPathSpecFileKind(".jpg")};
    const int status = KroYPathSpecUtil::SearchFiles(&m_Files, Dir(""), kinds, 2, 0, nullptr, nullptr, refuse,
                                                          &calls, 0, KroYPathSpecUtil::SEARCH_FOLDER_MODE_NONE);
    EXPECT_EQ(status, 1001);
    EXPECT_EQ(calls, 4);  // a.jpg and b.JPG, twice each
}

TEST_F(UtilFilesFolderSearch, EmptyResultsMissingFoldersAndListsThatAlreadyHeldEntries)
{
    m_Tree.MakeFolder("empty");
    EXPECT_EQ(KroYPathSpecUtil::SearchFilesFast(&m_Files, Dir("empty"), &m_Jpeg, 1, -1), 1001);
    EXPECT_EQ(KroYPathSpecUtil::SearchFilesFast(&m_Files, Dir("missing"), &m_Jpeg, 1, -1), 1001);
    EXPECT_EQ(KroYPathSpecUtil::SearchFilesFast(&m_Files, Dir("a.jpg"), &m_Jpeg, 1, -1), 1001);
    m_Files.InsBottom(File("a.jpg"));
    EXPECT_EQ(KroYPathSpecUtil::SearchFilesFast(&m_Files, Dir("empty"), &m_Jpeg, 1, -1), 0);
    EXPECT_EQ(m_Files.GetNum(), 1);
}

TEST_F(UtilFilesFolderSearch, ExtensionlessFilesMatchOnlyAnEmptyKind)
{
    m_Tree.MakeFolder("plain");
    Put("plain/README", "r");
    Put("plain/x.jpg", "x");
    const KroYPathSpecFileKind none("");
    EXPECT_EQ(KroYPathSpecUtil::SearchFilesFast(&m_Files, Dir("plain"), &none, 1, 0), 0);
    EXPECT_EQ(Sorted(m_Files), (Strings{"plain/README"}));
}

TEST_F(UtilFilesFolderSearch, CancellationBeforeTheCallAddsNothing)
{
    CancelProgress progress;
    progress.m_bCancel = true;
    KroZListTemplate<KroYPathSpecDirA> folders;
    EXPECT_EQ(Search(-1, &folders, nullptr, nullptr, &progress), 1);
    EXPECT_EQ(m_Files.GetNum(), 0);
    EXPECT_EQ(folders.GetNum(), 0);
    EXPECT_EQ(KroYPathSpecUtil::SearchFolders(&folders, Dir(""), &progress), 1);
    EXPECT_EQ(folders.GetNum(), 0);
}

TEST_F(UtilFilesFolderSearch, CancellationDuringTheSearchIsNoticedAtTheNextBatch)
{
    m_Tree.MakeFolder("many");
    for (int i = 0; i < 150; ++i)
        Put("many/f" + std::to_string(i) + ".jpg", "x");
    CancelProgress progress;
    auto cancelAndTake = [](KroYPathSpecA const&, void* user) -> unsigned char {
        static_cast<CancelProgress*>(user)->m_bCancel = true;
        return 1;
    };
    const int status = KroYPathSpecUtil::SearchFiles(&m_Files, Dir("many"), &m_Jpeg, 1, -1, nullptr, &progress,
                                                          cancelAndTake, &progress, 0,
                                                          KroYPathSpecUtil::SEARCH_FOLDER_MODE_NONE);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(m_Files.GetNum(), 100);  // the batch under way is finished, the next is not fetched
}

TEST_F(UtilFilesFolderSearch, SearchFoldersListsImmediateVisibleFoldersOnly)
{
    KroZListTemplate<KroYPathSpecDirA> folders;
    EXPECT_EQ(KroYPathSpecUtil::SearchFolders(&folders, Dir(""), nullptr), 0);
    EXPECT_EQ(Sorted(folders), (Strings{"sub1", "sub2"}));
    KroZListTemplate<KroYPathSpecDirA> none;
    EXPECT_EQ(KroYPathSpecUtil::SearchFolders(&none, Dir("sub2"), nullptr), 1001);
}

using UtilFilesSameBase = FileUtilFixture;

TEST_F(UtilFilesSameBase, AreCaseSensitiveAndSkipFolders)
{
    for (const char* name : {"IMG_0001.TOB", "IMG_0001.jpg", "img_0001.xmp", "IMG_0002.jpg"})
        Put(name, "x");
    m_Tree.MakeFolder("IMG_0001");
    KroZListTemplate<KroYPathSpecA> same;
    EXPECT_EQ(KroYPathSpecUtil::SearchSameBaseFiles(File("IMG_0001.TOB"), same), 0);
    EXPECT_EQ(Sorted(same), (Strings{"IMG_0001.TOB", "IMG_0001.jpg"}));
    KroZListTemplate<KroYPathSpecA> none;
    EXPECT_EQ(KroYPathSpecUtil::SearchSameBaseFiles(File("gone/IMG.jpg"), none), 1);
}

} // namespace
