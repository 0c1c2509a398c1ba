/*
 * Gives a protein chain its chain-level state: a display style, a display size, a colour scheme
 * and the has-secondary-structure flag. It reads and writes that state in two forms, the legacy
 * archive and the keyed properties, and passes scheme, colour and style down to the amino acids
 * below, found by identifier. It keeps two kinds of listener in step with the style: one on each
 * residue, which turns the chain mixed when a residue is restyled alone, and one on the subtree,
 * which marks the cached geometry stale. A load, a read or a deepened copy installs them through
 * PostProcess, and m_listenedResidues records which residues carry one.
 */
#include "datamodel/molecule/AminoAcidChain.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/SecondaryPredict.h"
#include "datamodel/objects/NoModifyScope.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "platform/CArchive.h"

#include <algorithm>
#include <string_view>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS(AminoAcidChain, Chain)

namespace {

// The scheme a chain is drawn in when it has none.
const char secondaryTypeScheme[] = "Secondary Type";

// One entry of the table that the "Style" property is matched against; MixedStyles has no word, so
// a style string can never make a chain mixed.
struct StyleWord {
    const char* word;
    int style;
};

constexpr StyleWord styleWords[] = {
    {"None", AminoAcidChain::NoChainStyle},      {"RibbonLine", AminoAcidChain::RibbonLine},
    {"RibbonFlat", AminoAcidChain::RibbonFlat},   {"RibbonTube", AminoAcidChain::RibbonTube},
    {"CAlphaStick", AminoAcidChain::CAlphaStick}, {"CAlphaWire", AminoAcidChain::CAlphaWire},
    {"Tube", AminoAcidChain::Tube},               {"Schematic", AminoAcidChain::Schematic},
};

// Resolves an identifier held across calls; null when the object is gone or is no amino acid, so
// loops over identifiers survive listeners that delete residues.
AminoAcid* AsAminoAcid(uint32_t oid)
{
    Base* object = Base::GetObject(oid);
    return object != nullptr && object->IsA(AminoAcid::classType) ? static_cast<AminoAcid*>(object) : nullptr;
}

} // namespace

AminoAcidChain::AminoAcidChain(Object* parent) : Chain(parent) {}

// m_listenedResidues starts empty and m_geometryDirty takes its default of true, since neither is
// in the initializer list; the copy listens to nothing until DeepenShallowCopy calls PostProcess.
AminoAcidChain::AminoAcidChain(const AminoAcidChain& other)
    : Chain(other), m_hasSecondaryStructure(other.m_hasSecondaryStructure), m_displaySize(other.m_displaySize),
      m_colorScheme(other.m_colorScheme)
{
}

AminoAcidChain::~AminoAcidChain()
{
    // The destruction of the residues below would reach the subtree listener
    // after this level is gone.
    RegisterAminoAcidDisplayEvent(false);
    ListenToChain(false);
}

// Storing writes the flag as one byte, then the size and the scheme; loading reads them by object
// schema, as the header lists.
void AminoAcidChain::Serialize(CArchive& ar)
{
    Chain::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<uint8_t>(m_hasSecondaryStructure) << m_displaySize << m_colorScheme;
        return;
    }
    uint8_t hasSecondaryStructure = 0;
    // Start from the current values, so a schema 1 archive, which holds no size or scheme, leaves
    // them unchanged.
    float displaySize = m_displaySize;
    std::string scheme = m_colorScheme;
    const uint32_t schema = ar.GetObjectSchema();
    if (schema != 1 && schema != 2)
        ar >> hasSecondaryStructure;
    if (schema != 1)
        ar >> displaySize >> scheme;
    // The flag ends false for schemas 1 and 2, which never stored it.
    m_hasSecondaryStructure = hasSecondaryStructure != 0;
    m_displaySize = displaySize;
    m_colorScheme = scheme;
    // The residues may still be in the middle of their own reads.
    ar.AfterObjectsRead([this, oid = GetOID()] {
        // The chain may have been deleted, or its identifier reused, before the deferred call
        // runs; only the same live chain post-processes.
        if (GetObject(oid) == this)
            PostProcess(false);
    });
}

void AminoAcidChain::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                            Storage* storage)
{
    // Three more properties than the Chain part: the three written below.
    if (mode == modeCount) {
        Chain::GetSetObjectProperties(ar, mode, index, key, storage);
        index += 3;
        return;
    }
    if (mode == modeValue && ar.IsStoring()) {
        Chain::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, "AminoAcid Has Secondary Structure", Storage::BoolStorage,
                               m_hasSecondaryStructure);
        Storage::WriteProperty(ar, index, "AminoAcid Display Size", Storage::FloatStorage, m_displaySize);
        PropertyStorageString scheme(m_colorScheme);
        Storage::WriteProperty(ar, index, "AminoAcid Color Scheme", scheme);
        return;
    }
    // Each key of the chain is consumed here; any other key, and every other mode, goes on to
    // Chain.
    if (mode == modeValue && key == "AminoAcid Has Secondary Structure"sv) {
        m_hasSecondaryStructure = storage->GetNumber<bool>();
        return;
    }
    if (mode == modeValue && key == "AminoAcid Display Size"sv) {
        m_displaySize = storage->GetNumber<float>();
        return;
    }
    if (mode == modeValue && key == "AminoAcid Color Scheme"sv) {
        m_colorScheme = storage->GetText();
        return;
    }
    Chain::GetSetObjectProperties(ar, mode, index, key, storage);
    if (mode == modeDropLinks) {
        // The residues are deleted on their own, registrations and all.
        m_listenedResidues.clear();
    } else if (mode == modeReadComplete) {
        // Every node of the read is in place now and its links checked.
        PostProcess(false);
    }
}

// A shallow copy listens to nothing (see the copy constructor), so once Chain has deepened it, the
// copy registers as a loaded chain does.
void AminoAcidChain::DeepenShallowCopy()
{
    Chain::DeepenShallowCopy();
    PostProcess(false);
}

std::string AminoAcidChain::GetColorScheme() const
{
    return m_colorScheme;
}

// The class instance lists the residue schemes; the returned count includes any entries the vector
// held before the call.
int AminoAcidChain::GetColorSchemes(std::vector<std::string>& schemes) const
{
    AminoAcid::classInstance.GetColorSchemes(schemes);
    schemes.push_back(secondaryTypeScheme);
    return static_cast<int>(schemes.size());
}

void AminoAcidChain::SetColorScheme(const std::string& name)
{
    // Stored as given; the residues compare scheme names without regard to case.
    m_colorScheme = name;
    for (uint32_t oid : GetAminoAcidOIDs())
        if (AminoAcid* residue = AsAminoAcid(oid))
            residue->SetColorScheme(name);
}

void AminoAcidChain::SetDisplayStyle(int style)
{
    // The early return keeps an unchanged style from restyling every residue and registering the
    // listeners again.
    if (style == GetDisplayStyle())
        return;
    // The chain takes the new style before its residues do, so the style events they raise match
    // the chain's style and OnResidueStyleChanged does not turn it mixed.
    Chain::SetDisplayStyle(style);
    // Going mixed leaves the residues' styles alone and only drops their listeners; the subtree
    // listener stays on.
    if (style == MixedStyles) {
        RegisterAminoAcidDisplayEvent(false);
    } else {
        UpdateAminoAcidDisplayStyles(style);
        if (style == NoChainStyle) {
            ListenToChain(false);
            return;
        }
    }
    ListenToChain(true);
}

void AminoAcidChain::SetColor(const Color& color)
{
    Chain::SetColor(color);
    for (uint32_t oid : GetAminoAcidOIDs())
        if (AminoAcid* residue = AsAminoAcid(oid))
            residue->SetColor(color);
}

bool AminoAcidChain::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    if (!EqualsNoCase(name, "Style"))
        return Chain::SetPropertyFromString(name, value);
    // The first table word equal to the value, without regard to case, wins; "None" sets style 0
    // and leaves the scheme alone.
    for (const StyleWord& entry : styleWords) {
        if (!EqualsNoCase(value, entry.word))
            continue;
        SetDisplayStyle(entry.style);
        if (entry.style != NoChainStyle)
            SetColorScheme(secondaryTypeScheme);
        return true;
    }
    return false;
}

void AminoAcidChain::Display(DisplayList3D& list)
{
    if (!IsActive())
        return;
    // Settling what the picture needs is no edit of the document.
    NoModifyScope drawing;
    // Brings the chain in line with its residues: for example, all residues restyled to 2 while
    // the chain says 8 make the chain 2 again, and it listens to them once more.
    const int shared = GetAminoAcidDisplayStyle();
    if (shared != GetDisplayStyle())
        SetDisplayStyle(shared);
    if (m_colorScheme.empty())
        SetColorScheme(secondaryTypeScheme);
    // Render modes other than these two draw nothing.
    if (list.GetRenderMode() == DisplayList3D::Normal)
        NormalDisplay(list);
    else if (list.GetRenderMode() == DisplayList3D::Fast)
        FastDisplay(list);
}

void AminoAcidChain::PostProcess(bool storing)
{
    if (storing)
        return;
    // Residues that joined before the chain's own fields were read may be
    // listened to already.
    RegisterAminoAcidDisplayEvent(GetDisplayStyle() != MixedStyles);
    // With style 8 the call above only drops the residue listeners; style 0 adds no subtree
    // listener.
    if (GetDisplayStyle() != NoChainStyle)
        ListenToChain(true);
}

void AminoAcidChain::SetDisplaySize(float size)
{
    m_displaySize = size;
    m_geometryDirty = true;
}

void AminoAcidChain::CalcSecondaryStructure()
{
    // The prediction is all done by constructing SecondaryPredict on this chain; nothing of it is
    // kept here.
    SecondaryPredict predict(this);
}

int AminoAcidChain::GetAminoAcidDisplayStyle() const
{
    int shared = -1;
    // The first amino acid sets the shared style, and the walk stops at the first that differs:
    // styles 2, 2, 4 stop at the third and give 8; no amino acids leave shared at -1, also 8.
    const Object* differing = VisitDescendents([&shared](Object& object) {
        if (!object.IsA(AminoAcid::classType))
            return false;
        if (shared < 0)
            shared = object.GetDisplayStyle();
        return object.GetDisplayStyle() != shared;
    });
    return shared < 0 || differing != nullptr ? MixedStyles : shared;
}

std::string AminoAcidChain::GetAminoAcidColorScheme() const
{
    const Object* first = nullptr;
    const Object* differing = VisitDescendents([&first](Object& object) {
        if (!object.IsA(AminoAcid::classType))
            return false;
        if (first == nullptr)
            first = &object;
        return !EqualsNoCase(object.GetColorScheme(), first->GetColorScheme().c_str());
    });
    return first == nullptr || differing != nullptr ? std::string() : first->GetColorScheme();
}

bool AminoAcidChain::CheckAllAminoAcidsSelected() const
{
    // True when the walk finds no unselected amino acid, hence also for a chain that has none.
    return VisitDescendents([](Object& object) {
               return object.IsA(AminoAcid::classType) && !object.IsSelected();
           }) == nullptr;
}

bool AminoAcidChain::CheckAnyAminoAcidSelected() const
{
    return VisitDescendents([](Object& object) {
               return object.IsA(AminoAcid::classType) && object.IsSelected();
           }) != nullptr;
}

void AminoAcidChain::RegisterAminoAcidDisplayEvent(bool on)
{
    if (on) {
        for (uint32_t oid : GetAminoAcidOIDs())
            if (AminoAcid* residue = AsAminoAcid(oid))
                ListenToResidue(residue);
        return;
    }
    // The list is emptied before the calls to UnregisterEvent; the walk covers every recorded
    // identifier, including residues that have left the chain, and skips the deleted ones.
    std::vector<uint32_t> listened;
    listened.swap(m_listenedResidues);
    for (uint32_t oid : listened)
        if (AminoAcid* residue = AsAminoAcid(oid))
            residue->UnregisterEvent(Object::classType, eventDisplayStyleChanged, OnResidueStyleChanged, false, this);
}

void AminoAcidChain::AminoAcidJoined(AminoAcid* residue)
{
    // A residue not under this chain is not listened to; in a mixed chain none are.
    if (GetDisplayStyle() != MixedStyles && residue->HasAncestor(this))
        ListenToResidue(residue);
}

void AminoAcidChain::ChildAdded(TreeNode* child)
{
    // A child being made is no amino acid yet and has no children: an amino
    // acid calls AminoAcidJoined itself once made.
    if (child->IsA(AminoAcid::classType)) {
        AminoAcidJoined(static_cast<AminoAcid*>(child));
        return;
    }
    if (child->GetNumChildren() == 0)
        return;
    // An added group may hold amino acids deeper down; the visitor returns false so that every
    // descendant is seen.
    static_cast<Object*>(child)->VisitDescendents([this](Object& object) {
        if (object.IsA(AminoAcid::classType))
            AminoAcidJoined(static_cast<AminoAcid*>(&object));
        return false;
    });
}

void AminoAcidChain::UpdateAminoAcidDisplayStyles(int style)
{
    for (uint32_t oid : GetAminoAcidOIDs()) {
        if (AminoAcid* residue = AsAminoAcid(oid)) {
            residue->SetDisplayStyle(style);
            // The style change may run listeners that delete the residue; only a residue still
            // alive under the same identifier is registered.
            if (AsAminoAcid(oid) == residue)
                ListenToResidue(residue);
        }
    }
}

void AminoAcidChain::OnResidueStyleChanged(Event& event)
{
    // The data is the chain that registered the listener with itself as data.
    auto* chain = static_cast<AminoAcidChain*>(event.GetData());
    const TreeNode* residue = event.GetTreeNode(true);
    // A residue that has left the chain keeps the registration until the chain
    // drops its listeners; its style is no longer the chain's.
    if (residue == nullptr || !residue->HasAncestor(chain))
        return;
    // For example, chain style 2 and one residue set to 4: the chain becomes 8, which removes the
    // listeners from every residue.
    if (static_cast<const Object*>(residue)->GetDisplayStyle() != chain->GetDisplayStyle())
        chain->SetDisplayStyle(MixedStyles);
}

void AminoAcidChain::OnChainChanged(Event& event)
{
    // Colours, styles, selection and visibility leave the geometry as it is.
    const unsigned type = event.GetClassType();
    const unsigned short code = event.GetEventType();
    // Every Object-class event and the two TreeNode events here are ignored; any other TreeNode
    // event below the chain marks the geometry for rebuilding.
    if (type == Object::classType ||
        (type == TreeNode::classType && (code == eventSelectionChanged || code == eventVisibilityChanged)))
        return;
    static_cast<AminoAcidChain*>(event.GetData())->m_geometryDirty = true;
}

void AminoAcidChain::ListenToChain(bool on)
{
    if (on)
        RegisterEvent(TreeNode::classType, eventAny, OnChainChanged, true, this);
    else
        UnregisterEvent(TreeNode::classType, eventAny, OnChainChanged, true, this);
}

std::vector<uint32_t> AminoAcidChain::GetAminoAcidOIDs() const
{
    // In tree order, as VisitDescendents goes; an amino acid holds atoms and
    // bonds, never another amino acid, so the walk stays out of it.
    std::vector<uint32_t> oids;
    std::vector<const TreeNode*> pending;
    // Children are pushed in reverse so that popping yields the first child first: children A,
    // G(B, C), D give A, B, C, D.
    for (int i = GetNumChildren() - 1; i >= 0; --i)
        pending.push_back(GetChild(i));
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        if (node == nullptr)
            continue;
        if (node->IsA(AminoAcid::classType)) {
            oids.push_back(node->GetOID());
            continue;
        }
        for (int i = node->GetNumChildren() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
    }
    return oids;
}

void AminoAcidChain::ListenToResidue(AminoAcid* residue)
{
    residue->RegisterEvent(Object::classType, eventDisplayStyleChanged, OnResidueStyleChanged, false, this);
    const uint32_t oid = residue->GetOID();
    // The list stays sorted and holds each identifier once, however often a residue is registered.
    auto at = std::lower_bound(m_listenedResidues.begin(), m_listenedResidues.end(), oid);
    if (at == m_listenedResidues.end() || *at != oid)
        m_listenedResidues.insert(at, oid);
}

} // namespace Orlun_MolecularDataModel
