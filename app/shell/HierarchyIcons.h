#pragma once
// The hierarchy view's pictures: an image number per class (one more when the
// object is selected), the overlay that marks partly selected or hidden
// branches, the images themselves drawn with their overlays, and the cursor
// of the visibility mode.

#include <QCursor>
#include <QIcon>

#include <unordered_map>

namespace Orlun_MolecularDataModel {
class Object;
}

class HierarchyIcons {
public:
    // Classes resolve by name: one not registered yet keeps the image 2.
    HierarchyIcons();

    // The class's image by exact class type, + 1 when the object is selected.
    int GetImage(const Orlun_MolecularDataModel::Object& object) const;
    // 0 none, 1 a descendant selected, 2 one selected and one hidden, 3 hidden
    // or clipped (see the view's documentation for the exact rules).
    static int GetOverlay(const Orlun_MolecularDataModel::Object& object);
    // What the descendants hold: these bits, or-ed.
    enum : unsigned char { selectedBelow = 1, hiddenBelow = 2, clippedBelow = 4 };
    static unsigned char GetDescendantFlags(const Orlun_MolecularDataModel::Object& object);
    static int GetOverlay(const Orlun_MolecularDataModel::Object& object, unsigned char descendantFlags);

    // The image with its overlay, drawn once per pair.
    const QIcon& GetIcon(int image, int overlay);
    static QCursor GetVisibilityCursor();

private:
    std::unordered_map<unsigned, int> m_iconMap;
    unsigned m_queryFeatureType = 0;
    unsigned m_queryOpType = 0;
    std::unordered_map<int, QIcon> m_icons;
};
