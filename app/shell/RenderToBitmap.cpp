/*
 * Draws a document off-screen and writes the picture to a file. RenderToBitmap copies the
 * document's view settings to a renderer and renders its display list into an offscreen target. It
 * then converts the target's bottom-up RGBA pixels into a top-down QImage, either 24-bit RGB or
 * 8-bit indexed with the 3-3-2 table. WritePicture hands that image to the library's writer and
 * replaces the file at path only after a complete write.
 */
#include "app/shell/RenderToBitmap.h"

#include "core/DisplayList3D.h"
#include "datamodel/objects/ChemDoc.h"
#include "renderer/COffscreenDC.h"
#include "renderer/CRenderWGL.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Orlun_MolecularDataModel;

void ApplyDocumentSettings(CRender3D& renderer, const ChemDoc& chemDoc)
{
    renderer.SetViewSize(chemDoc.GetViewSize());
    renderer.SetQuality(chemDoc.GetGraphQuality());
    renderer.SetProjection(static_cast<CRender3D::Projection>(chemDoc.GetProjection()));
    renderer.SetFog(chemDoc.GetDepthCue());
    renderer.SetStereo(chemDoc.GetStereo());
    renderer.SetBkColor(chemDoc.GetBkColor());
    renderer.SetModelMatrix(chemDoc.GetMatrix());
    renderer.SetStereoAngle(chemDoc.GetStereoAngle());
    renderer.SetStereoSeparationAdjFactor(chemDoc.GetStereoSeparationFactor());
    renderer.SetStereoSkewAdjFactor(chemDoc.GetStereoSkewFactor());
    renderer.SetPerspectiveAngle(chemDoc.GetPerspectiveAngle());
    // Each of the renderer's light slots takes the document's light of the same index.
    for (int i = 0; i < renderer.GetMaxLights(); ++i)
        renderer.SetLight(i, chemDoc.GetLightSource(i));
    renderer.SetLineWidth(chemDoc.GetLineWidth());
    renderer.SetFontScale(chemDoc.GetFontScale());
    renderer.SetZFarAdj(chemDoc.GetZFarAdj());
    renderer.SetZNearAdj(chemDoc.GetZNearAdj());
}

double RenderToBitmapBytes(int width, int height, int bitsPerPixel)
{
    // RGBA colour, 32-bit depth, then the bitmap's own rows (4-byte aligned).
    const double pixels = static_cast<double>(width) * height;
    // Rows are padded to 4 bytes; e.g. 101 pixels at 24 bits gives (303 + 3) / 4 * 4 = 304, so 101
    // x 10 needs 1010 * 8 + 304 * 10 = 11120 bytes.
    const double rowBytes = static_cast<double>((static_cast<int64_t>(width) * (bitsPerPixel / 8) + 3) / 4 * 4);
    return pixels * 8 + rowBytes * height;
}

QList<QRgb> ColorTable332()
{
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb((i & 7) * 255 / 7, (i >> 3 & 7) * 255 / 7, (i >> 6) * 255 / 3);
    return table;
}

namespace {

// The nearest of maxLevel + 1 evenly spaced levels, as the target's own
// 8-bit bitmap bits.
int NearestLevel(uint8_t component, int maxLevel)
{
    // Rounds to the nearest level; e.g. component 128 at maxLevel 7 gives (896 + 127) / 255 = 4.
    return (component * maxLevel + 127) / 255;
}

// The target's picture (RGBA, bottom row first) as the rows of image, top
// first.
void CopyPicture(const COffscreenDC& dc, QImage& image)
{
    const std::vector<uint8_t>& rgba = dc.GetPixels();
    const int width = image.width();
    const int height = image.height();
    const bool indexed = image.format() == QImage::Format_Indexed8;
    for (int y = 0; y < height; ++y) {
        // Reading source row height - 1 - y flips the bottom-up target, so row 0 of image is the
        // top.
        const uint8_t* in = &rgba[4 * static_cast<std::size_t>(height - 1 - y) * width];
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x, in += 4) {
            if (indexed) {
                out[x] = static_cast<uchar>(NearestLevel(in[0], 7) | NearestLevel(in[1], 7) << 3 |
                                            NearestLevel(in[2], 3) << 6);
            } else {
                // Copies red, green and blue and drops alpha, the byte order of Format_RGB888.
                std::memcpy(out + 3 * x, in, 3);
            }
        }
    }
}

} // namespace

bool RenderToBitmap(const ChemDoc& chemDoc, QImage& bitmap, const int size[2], int bitsPerPixel)
{
    if (bitsPerPixel != 8 && bitsPerPixel != 24)
        return false;
    COffscreenDC dc;
    if (!dc.Create(size[0], size[1], bitsPerPixel))
        return false;
    CRenderWGL renderer;
    if (renderer.Create(&dc, 0, 0, 0, 16) == 0)
        return false;
    renderer.SetWindowSize(size[0], size[1]);
    ApplyDocumentSettings(renderer, chemDoc);
    DisplayList3D list;
    chemDoc.Display(list, false);
    renderer.Render(&list);
    // On any failure bitmap is left as it was; it is assigned only after conversion succeeds.
    if (renderer.GetError() != 0)
        return false;

    QImage image(size[0], size[1], bitsPerPixel == 8 ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    if (image.isNull())
        return false;
    if (bitsPerPixel == 8)
        image.setColorTable(ColorTable332());
    CopyPicture(dc, image);
    bitmap = std::move(image);
    return true;
}

bool WritePicture(const ImageWriterLibrary& library, ImageWriterLibrary::Format format, const QImage& bitmap,
                  const std::string& path)
{
    const ImageWriterFunction write = library.GetWriter(format);
    const bool indexed = bitmap.format() == QImage::Format_Indexed8;
    if (write == nullptr || (!indexed && bitmap.format() != QImage::Format_RGB888))
        return false;
    QList<QRgb> table = bitmap.colorTable();
    // An indexed picture is always passed a 256-entry table; a shorter colour table is padded with
    // zero entries.
    if (indexed)
        table.resize(256);
    const ImageWriterBitmap picture{bitmap.width(),
                                    bitmap.height(),
                                    indexed ? 8 : 24,
                                    static_cast<int32_t>(bitmap.bytesPerLine()),
                                    bitmap.constBits(),
                                    indexed ? table.constData() : nullptr};
    // Written beside the old picture and renamed over it: a failed write
    // keeps it.
    std::string temp = path + ".XXXXXX";
    // mkstemp replaces the XXXXXX in temp with a unique name and creates the file. Reading the
    // umask and restoring it lets fchmod give the file the permissions a newly created file would
    // get.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    // If the writer returns 0 or the rename fails, the temporary file is removed and any old
    // picture at path stays as it was.
    if (write(&picture, temp.c_str()) == 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
