#pragma once
// Painting the graphic ephemeris on a borrowed QPainter (screen image, SVG,
// PDF or printer alike), writing it to a file by the name's extension, and
// the printed page's layout.
#include <QImage>
#include <QRect>
#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "graphic/GraphicEphPlot.h"

class QPainter;

namespace quorvel {

// Paints primitives [from, to) of the list; the painter's transformation maps
// canvas pixels to the device.
void PaintGraphPrims(QPainter& painter, const std::vector<TGraphPrim>& prims, std::size_t from, std::size_t to);
inline void PaintGraphPlot(QPainter& painter, const TGraphicEphPlot& plot) {
    PaintGraphPrims(painter, plot.Prims(), 0, plot.Prims().size());
}

// The plot as an image of its canvas size (times the device pixel ratio).
QImage RenderGraphImage(const TGraphicEphPlot& plot, qreal devicePixelRatio = 1.0);

// The file formats by extension: "png", "jpg"/"jpeg", "svg", "pdf"; empty for others.
QString GraphImageFormat(const QString& fileName);

// Writes the plot in the format the name asks for, to a temporary file that
// then replaces the target. False with a message naming the file otherwise.
bool WriteGraphicEphFile(const QString& fileName, const TGraphicEphPlot& plot, std::string& error);

// The printed page: the picture of w x h scaled into the page below the title
// line, starting 200 device pixels down.
QRect GraphPrintRect(int w, int h, int pageWidth, int pageHeight);
// Paints the title line and the plot onto a page of the given size.
void PaintGraphPage(QPainter& painter, const TGraphicEphPlot& plot, const QString& title, int pageWidth,
                    int pageHeight);

}  // namespace quorvel
