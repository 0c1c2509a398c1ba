// Off-screen pictures of a document, and the picture files written from
// them through the library loaded by name.

#include "app/shell/CViewerDoc.h"
#include "app/shell/ImageWriterLibrary.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/RenderToBitmap.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Orlun_MolecularDataModel;

namespace {

// The fixture opens 1orc.pdb once for the whole suite into the static doc, which every test here
// draws from, the parameterized ones included, so no test may change it.
class RenderToBitmapTest : public ScratchFolderTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterFileFormats(io);
        doc = new CViewerDoc(io);
        ASSERT_TRUE(doc->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    }
    static void TearDownTestSuite()
    {
        delete doc;
        doc = nullptr;
    }
    // Takes the top-left pixel as the background and counts every pixel of another colour.
    static int CountModelPixels(const QImage& image)
    {
        const QRgb background = image.pixel(0, 0);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != background ? 1 : 0;
        return count;
    }

    static inline MoleculeIO io;
    static inline CViewerDoc* doc = nullptr;
};

struct BitmapCase {
    int width;
    int height;
    int bitsPerPixel;
};

class RenderToBitmapSizes : public RenderToBitmapTest, public testing::WithParamInterface<BitmapCase> {};

TEST_P(RenderToBitmapSizes, DrawsTheDocumentAtTheSize)
{
    const BitmapCase& row = GetParam();
    const int size[2] = {row.width, row.height};
    // Kept so the check after drawing can show that the tree's modified flag is as it was.
    const bool treeModified = doc->GetChemDoc().GetTreeRoot()->IsModified();
    QImage bitmap;
    ASSERT_TRUE(RenderToBitmap(doc->GetChemDoc(), bitmap, size, row.bitsPerPixel));
    EXPECT_EQ(bitmap.size(), QSize(row.width, row.height));
    // Eight bits give an indexed image with the ColorTable332 palette; 24 bits give RGB888.
    EXPECT_EQ(bitmap.format(), row.bitsPerPixel == 8 ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (row.bitsPerPixel == 8) {
        EXPECT_EQ(bitmap.colorTable(), ColorTable332());
    }
    // A 1 by 1 picture is skipped because its only pixel is the background reference, so the count
    // would be 0; at 801 by 601, more than 481401 / 50 = 9628 pixels must differ from the
    // background.
    if (row.width > 1) {
        EXPECT_GT(CountModelPixels(bitmap), row.width * row.height / 50);
    }
    // Drawing only reads the document.
    EXPECT_EQ(doc->GetChemDoc().GetTreeRoot()->IsModified(), treeModified);
    EXPECT_FALSE(doc->IsModified());
}

// Each of the two sizes at both depths.
INSTANTIATE_TEST_SUITE_P(Sizes, RenderToBitmapSizes,
                         testing::Values(BitmapCase{1, 1, 24}, BitmapCase{1, 1, 8}, BitmapCase{801, 601, 24},
                                         BitmapCase{801, 601, 8}));

TEST_F(RenderToBitmapTest, RefusesWhatItCannotDraw)
{
    QImage bitmap(3, 3, QImage::Format_RGB888);
    bitmap.fill(Qt::red);
    // The copy shows that each refused call leaves the bitmap as it was: one too wide, one with
    // zero width and one at 32 bits.
    const QImage before = bitmap;
    const int beyond[2] = {100000, 10};
    const int empty[2] = {0, 10};
    const int size[2] = {10, 10};
    EXPECT_FALSE(RenderToBitmap(doc->GetChemDoc(), bitmap, beyond, 24));
    EXPECT_FALSE(RenderToBitmap(doc->GetChemDoc(), bitmap, empty, 24));
    EXPECT_FALSE(RenderToBitmap(doc->GetChemDoc(), bitmap, size, 32));
    EXPECT_EQ(bitmap, before);
}

TEST_F(RenderToBitmapTest, PeakBytesCountEveryBuffer)
{
    // Colour and depth of the renderer, then the bitmap's padded rows.
    EXPECT_DOUBLE_EQ(RenderToBitmapBytes(1600, 1200, 24), 1600.0 * 1200 * 11);
    EXPECT_DOUBLE_EQ(RenderToBitmapBytes(3, 2, 8), 3 * 2 * 8 + 4 * 2);
}

TEST_F(RenderToBitmapTest, ThePictureReachesEveryWriter)
{
    const ImageWriterLibrary& library = ImageWriterLibrary::Get();
    const int size[2] = {64, 48};
    QImage bitmap;
    ASSERT_TRUE(RenderToBitmap(doc->GetChemDoc(), bitmap, size, 24));
    // Indexed by format number, so the order of these prefixes has to follow the Format numbering.
    const char* magic[] = {"GIF8", "\xFF\xD8\xFF", "BM", "\x89PNG"};
    for (int format = 0; format < ImageWriterLibrary::formatCount; ++format) {
        ASSERT_TRUE(library.HasFormat(ImageWriterLibrary::Format(format)));
        const std::string path = PathOf("picture" + std::to_string(format));
        EXPECT_TRUE(WritePicture(library, ImageWriterLibrary::Format(format), bitmap, path));
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // rfind from position 0 can only match at the start, so this checks that the file begins
        // with the expected prefix.
        EXPECT_EQ(bytes.rfind(magic[format], 0), 0u) << ImageWriterLibrary::GetFunctionName(ImageWriterLibrary::Format(format));
    }
}

TEST(ImageWriterLibrary, AMissingFunctionHidesItsFormat)
{
    const ImageWriterLibrary& loaded = ImageWriterLibrary::Get();
    // The lookup maps a function name to its address: null for "WriteGif" and the loaded png
    // writer for every other name, so of the three formats checked only gif disappears.
    const ImageWriterLibrary withoutGif([&](const char* name) -> void* {
        if (std::string(name) == "WriteGif")
            return nullptr;
        return reinterpret_cast<void*>(loaded.GetWriter(ImageWriterLibrary::png));
    });
    EXPECT_FALSE(withoutGif.HasFormat(ImageWriterLibrary::gif));
    EXPECT_TRUE(withoutGif.HasFormat(ImageWriterLibrary::jpeg));
    EXPECT_TRUE(withoutGif.HasFormat(ImageWriterLibrary::png));

    // With no function found, no format is present and writing fails.
    const ImageWriterLibrary missing([](const char*) -> void* { return nullptr; });
    for (int format = 0; format < ImageWriterLibrary::formatCount; ++format)
        EXPECT_FALSE(missing.HasFormat(ImageWriterLibrary::Format(format)));
    QImage bitmap(2, 2, QImage::Format_RGB888);
    EXPECT_FALSE(WritePicture(missing, ImageWriterLibrary::png, bitmap, "/nonexistent/never"));
}

} // namespace
