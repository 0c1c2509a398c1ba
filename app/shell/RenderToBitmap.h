#pragma once
// Off-screen pictures of a document: its scene drawn by a renderer of its
// own into memory, with the document's display settings, for picture files
// and printing. Works without a display.

#include "app/shell/ImageWriterLibrary.h"

#include <QImage>

#include <cstdint>
#include <string>

class CRender3D;

namespace Orlun_MolecularDataModel {
class ChemDoc;
}

// Sets every display setting of chemDoc on renderer: view size, quality,
// projection, fog, stereo, background, model matrix, stereo angle and
// factors, perspective angle, lights, line width, font scale and the far and
// near clipping adjustments.
void ApplyDocumentSettings(CRender3D& renderer, const Orlun_MolecularDataModel::ChemDoc& chemDoc);

// The bytes a picture of width x height pixels takes at its peak: the
// renderer's colour and depth buffers and the bitmap. Weigh this against
// the free memory before asking for a large picture.
double RenderToBitmapBytes(int width, int height, int bitsPerPixel);

// Draws chemDoc into bitmap at size[0] x size[1] pixels: RGB888 for 24 bits
// a pixel, Indexed8 on the 3-3-2 table for 8 bits. False, with bitmap left
// as it was, for another depth, an extent below 1 or beyond what the
// renderer can draw, or when the renderer fails. The document is only read.
bool RenderToBitmap(const Orlun_MolecularDataModel::ChemDoc& chemDoc, QImage& bitmap, const int size[2],
                    int bitsPerPixel);

// The colour table of an 8-bit picture: red in the low three bits of a
// pixel value, green in the next three, blue in the top two.
QList<QRgb> ColorTable332();

// Writes bitmap (RGB888 or Indexed8) with the library's writer of format,
// beside path and then renamed over it: false, with the file at path as it
// was, when the library lacks the writer or the writer fails.
bool WritePicture(const ImageWriterLibrary& library, ImageWriterLibrary::Format format, const QImage& bitmap,
                  const std::string& path);
