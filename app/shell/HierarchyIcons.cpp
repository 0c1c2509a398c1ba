/*
 * Maps data-model objects to numbered hierarchy images and paints those images, with status
 * overlays, as small icons. The constructor resolves the table's class names to class types once.
 * GetImage looks up an object's exact type in that map. GetOverlay turns the object's own
 * selection, visibility and clipping, together with the or-ed states of its descendants, into one
 * of four overlay codes. GetIcon paints an image with its overlay the first time that pair is
 * asked for, and keeps the icon for later calls.
 */
#include "app/shell/HierarchyIcons.h"

#include "datamodel/objects/Object.h"

#include <QPainter>
#include <QPixmap>

#include <initializer_list>

using namespace Orlun_MolecularDataModel;

namespace {

// One image number and every class name drawn with it; the number is the unselected image, and the
// selected one is the next number.
struct IconRow {
    int image;
    std::initializer_list<const char*> classes;
};

const IconRow iconRows[] = {
    {3, {"TreeRoot"}},
    {4, {"Molecule"}},
    {6, {"Chain", "NucleicAcidChain", "AminoAcidChain"}},
    {8, {"Residue", "AminoAcid", "NucleicAcid"}},
    {10, {"Monomer"}},
    {12, {"Atom3d"}},
    {14, {"Bond"}},
    {16, {"Cell3d"}},
    {18, {"ReplicateAtom"}},
    {20, {"SubUnit"}},
    {22, {"DistanceMonitor"}},
    {24, {"AngleMonitor"}},
    {26, {"DihedralMonitor"}},
    {28, {"TorsionMonitor", "RotatableBondMonitor"}},
    {30, {"Annotation", "AnnotationProperty", "ScreenAnnotation", "LineAnnotation", "PolylineAnnotation",
          "RectangleAnnotation", "EllipseAnnotation", "TextStringAnnotation", "TextBoxAnnotation",
          "TextCalloutAnnotation"}},
    {32, {"SolidSurface"}},
    {34, {"Head"}},
    {36, {"Tail"}},
    {38, {"RGroup"}},
    {40, {"HBondMonitor"}},
    {42, {"BumpMonitor"}},
    {44, {"ChiralityMonitor"}},
    {46, {"NamedCollection", "Assembly"}},
    {48, {"Query"}},
    {52, {"Conformation"}},
    {54, {"Animation"}},
    {56, {"CylinderObject"}},
    {58, {"SphereObject"}},
    {60, {"StructureMonitor"}},
    {62, {"TupleMonitor"}},
    {64, {"ProteinSequence"}},
    {66, {"DNASequence"}},
    {68, {"Trajectory"}},
    {70, {"TrajectoryFrame", "DynamicsFrame", "AtomFrame", "CellFrame"}},
};

// Query features and operations match by inheritance rather than exact type, so they are tried
// only after the exact-type map misses; otherImage covers every class matched by neither.
constexpr int queryImage = 50;
constexpr int otherImage = 2;

// Images come in pairs (plain, selected): the pair's hue tells the class.
QPixmap DrawImage(int image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = image % 2 == 1 && image > 2;
    // Both images of a pair share image / 2, so they get the same hue and shape: images 12 and 13
    // give hue 6 * 37 = 222 and, since 6 % 3 is 0, a circle, and only the odd one is filled yellow
    // with a black edge.
    const QColor colour = QColor::fromHsv((image / 2 * 37) % 360, 160, 200);
    painter.setPen(QPen(selected ? QColor(Qt::black) : colour.darker(160), 1));
    painter.setBrush(selected ? QColor(255, 220, 0) : colour);
    if (image / 2 % 3 == 0)
        painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    else if (image / 2 % 3 == 1)
        painter.drawRect(QRectF(2.5, 2.5, 11, 11));
    else
        painter.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 14.5), QPointF(1.5, 14.5)}));
    return pixmap;
}

// Overlay 1: a selected descendant; 2: also a hidden one; 3: hidden or clipped.
void DrawOverlay(QPainter& painter, int overlay)
{
    if (overlay == 1 || overlay == 2) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 200, 0));
        painter.drawEllipse(QRectF(9, 9, 7, 7));
    }
    if (overlay == 2 || overlay == 3) {
        painter.setPen(QPen(QColor(200, 0, 0), 2));
        painter.drawLine(QPointF(1, 15), QPointF(7, 9));
    }
}

} // namespace

HierarchyIcons::HierarchyIcons()
{
    for (const IconRow& row : iconRows) {
        for (const char* name : row.classes) {
            // A name the data model does not know yields type 0 and is skipped, so objects of that
            // class fall back to otherImage.
            if (const unsigned type = Base::FindClassType(name); type != 0)
                m_iconMap.emplace(type, row.image);
        }
    }
    m_queryFeatureType = Base::FindClassType("QueryFeature");
    m_queryOpType = Base::FindClassType("QueryOp");
}

int HierarchyIcons::GetImage(const Object& object) const
{
    int image = otherImage;
    // An exact-type hit wins; only a miss reaches the inheritance test for queries, and the zero
    // checks keep an unresolved query class from matching every object.
    if (const auto found = m_iconMap.find(object.GetClassType()); found != m_iconMap.end())
        image = found->second;
    else if ((m_queryFeatureType != 0 && object.IsA(m_queryFeatureType)) ||
             (m_queryOpType != 0 && object.IsA(m_queryOpType)))
        image = queryImage;
    return object.IsSelected() ? image + 1 : image;
}

unsigned char HierarchyIcons::GetDescendantFlags(const Object& object)
{
    unsigned char flags = 0;
    object.VisitDescendents([&flags](const Object& descendant) {
        if (descendant.IsSelected())
            flags |= selectedBelow;
        if (!descendant.IsVisible())
            flags |= hiddenBelow;
        if (descendant.IsClipped())
            flags |= clippedBelow;
        // Returning true once all three bits are set reports that no further descendant can change
        // the result.
        return flags == (selectedBelow | hiddenBelow | clippedBelow);
    });
    return flags;
}

int HierarchyIcons::GetOverlay(const Object& object)
{
    return GetOverlay(object, GetDescendantFlags(object));
}

int HierarchyIcons::GetOverlay(const Object& object, unsigned char descendantFlags)
{
    // A clipped descendant counts as if the object itself were clipped, while a hidden descendant
    // only counts through the branches below.
    const bool hiddenOrClipped = !object.IsVisible() || object.IsClipped() || (descendantFlags & clippedBelow);
    // A selected object shows only whether it or something below it is hidden or clipped: a
    // selected object with a hidden descendant and no clipped one gets 0, while an unselected one
    // with a selected and a hidden descendant gets 2.
    if (object.IsSelected())
        return hiddenOrClipped ? 3 : 0;
    if (descendantFlags & selectedBelow)
        return descendantFlags & hiddenBelow ? 2 : 1;
    return (descendantFlags & hiddenBelow) || hiddenOrClipped ? 3 : 0;
}

const QIcon& HierarchyIcons::GetIcon(int image, int overlay)
{
    // Overlays run from 0 to 3, so image * 4 + overlay is distinct for each pair: image 13 with
    // overlay 2 is key 54.
    const int key = image * 4 + overlay;
    auto found = m_icons.find(key);
    if (found == m_icons.end()) {
        QPixmap pixmap = DrawImage(image);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        DrawOverlay(painter, overlay);
        painter.end();
        // The map keeps the icon, so the returned reference stays valid while this object lives,
        // and the pair is never painted again.
        found = m_icons.emplace(key, QIcon(pixmap)).first;
    }
    return found->second;
}

QCursor HierarchyIcons::GetVisibilityCursor()
{
    // An eye: clicks show and hide.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(2, 8, 28, 16));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(12, 12, 8, 8));
    painter.end();
    // The hot spot at 16, 16 is the centre of the pupil drawn above.
    return QCursor(pixmap, 16, 16);
}
