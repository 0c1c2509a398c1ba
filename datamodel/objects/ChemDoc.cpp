#include "datamodel/objects/ChemDoc.h"

#include "core/DisplayList3D.h"
#include "core/ExtentBox.h"
#include "core/GraphicsAttributes.h"
#include "datamodel/graphics/DecoratedAnnotation.h"
#include "datamodel/molecule/ExtentPoints.h"
#include "datamodel/objects/CSchemaException.h"
#include "datamodel/objects/ClassFrame.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/KeyedReader.h"
#include "datamodel/objects/NoModifyScope.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(ChemDoc, CObject, "XXChemDoc", modelClassSchema)

DataModelOptions ChemDoc::m_defaultOptions;

namespace {

constexpr char header[] = "Orlun Viewer Version: ";
constexpr int32_t currentVersion = 0x40001;
// The tree in the keyed form; below it, in the class library's object form.
constexpr int32_t keyedVersion = 0x40000;
// The object schema is stored from this version on.
constexpr int32_t schemaVersion = 0x40001;
// The view settings follow the tree, and the stereo flag is stored, from this
// version on; below it the matrix comes first.
constexpr int32_t viewBlockVersion = 0x20000;
constexpr int32_t currentSchema = 8;
// Streams of this object schema or older keep annotation positions as fractions
// of the view size.
constexpr uint32_t lastFractionalSchema = 7;

// The view settings as stored in the stream.
struct StoredView {
    float viewSize = 0.0f;
    int32_t projection = 0;
    int32_t quality = 0;
    uint32_t background = 0;
    bool depthCue = false;
    bool stereo = false;
    bool hasStereo = false;
};

StoredView ReadView(CArchive& ar, bool withStereo)
{
    StoredView view;
    uint8_t depthCue = 0;
    ar >> view.viewSize >> view.projection >> view.quality >> view.background >> depthCue;
    view.background &= 0x00FFFFFFu;
    view.depthCue = depthCue != 0;
    if (withStereo) {
        uint8_t stereo = 0;
        ar >> stereo;
        view.stereo = stereo != 0;
        view.hasStereo = true;
    }
    return view;
}

// The root of the class library's object form. Its read has placed every object
// it made in the tree around the root; a root that names a parent is refused
// with that whole tree.
std::unique_ptr<TreeRoot> ReadLegacyRoot(CArchive& ar)
{
    auto* root = static_cast<TreeRoot*>(ar.ReadObject(&TreeRoot::runtimeClass));
    if (root == nullptr)
        ar.ThrowArchiveException(CArchiveException::badClass);
    if (root->TreeNode::GetParent() != nullptr) {
        delete root->GetRoot();
        ar.ThrowArchiveException(CArchiveException::badIndex);
    }
    return std::unique_ptr<TreeRoot>(root);
}

// What reads or writes a document takes the root's children for model
// objects: a bare tree node among them (only a made-up or damaged stream
// holds one) hands its children on to the root, after the others, and goes,
// with any child that refuses the root as its parent.
void LiftBareTopNodes(TreeRoot& root)
{
    for (int i = 0; i < root.GetNumChildren();) {
        TreeNode* node = root.TreeNode::GetChild(i);
        if (node->IsA(Object::classType)) {
            ++i;
            continue;
        }
        node->MoveChildren(&root);
        delete node;
    }
}

// Old streams keep the positions of the decorated annotations as fractions of
// the view size: every one is scaled, hidden and unselected ones too, or they
// would stay by the corner once shown.
void RescaleAnnotations(TreeRoot& root, double viewSize)
{
    root.VisitDescendents([viewSize](Object& object) {
        if (object.IsA(DecoratedAnnotation::classType)) {
            auto& annotation = static_cast<DecoratedAnnotation&>(object);
            const Point2d p = annotation.GetXY();
            annotation.SetXY(Point2d(p.GetX() * viewSize, p.GetY() * viewSize));
        }
        return false;
    });
}

// The pick points of Object::DisplayAllExtents: atoms and bonds from their
// coordinates, taken into box under matrix as they come (scratch holds one object's), the
// other objects drawn into list.
void CollectExtents(Object& object, std::vector<Point3d>& scratch, ExtentBox& box, const Matrix4x4& matrix,
                    DisplayList3D& list, bool selectedOnly)
{
    if (!selectedOnly || object.IsSelected()) {
        scratch.clear();
        if (ExtentPoints::Add(object, scratch)) {
            for (const Point3d& point : scratch)
                box.Widen(point, matrix);
        } else {
            object.DisplayExtents(list);
        }
    }
    for (int i = 0; i < object.GetNumChildren(); ++i)
        if (Object* child = object.GetChild(i))
            LargeStack::WithStack([&] { CollectExtents(*child, scratch, box, matrix, list, selectedOnly); });
}

// Calls f on each descendant of root, depth first in child order, without
// recursion: trees read from files may be of any depth.
template <typename F>
void ForEachDescendent(TreeNode& root, F&& f)
{
    std::vector<TreeNode*> pending;
    for (int i = root.GetNumChildren() - 1; i >= 0; --i)
        pending.push_back(root.GetChild(i));
    while (!pending.empty()) {
        TreeNode* node = pending.back();
        pending.pop_back();
        f(*node);
        for (int i = node->GetNumChildren() - 1; i >= 0; --i)
            pending.push_back(node->GetChild(i));
    }
}

} // namespace

ChemDoc::ChemDoc()
    : m_root(std::make_unique<TreeRoot>()), m_matrix(Matrix4x4::IdentityMatrix), m_options(m_defaultOptions)
{
}

ChemDoc::ChemDoc(const ChemDoc& other)
    : CObject(), m_root(static_cast<TreeRoot*>(other.m_root->TreeCopy())), m_matrix(other.m_matrix),
      m_options(other.m_options)
{
}

ChemDoc::~ChemDoc() = default;

std::unique_ptr<TreeRoot> ChemDoc::SetTreeRoot(std::unique_ptr<TreeRoot> root)
{
    if (root.get() == m_root.get()) {
        root.release(); // already the document's: one owner only
        return nullptr;
    }
    if (!root)
        root = std::make_unique<TreeRoot>();
    else if (root->TreeNode::GetParent() != nullptr)
        root->SetParent(nullptr);
    std::swap(root, m_root);
    return root;
}

const char* ChemDoc::GetHeader()
{
    return header;
}

int32_t ChemDoc::GetVersion()
{
    return currentVersion;
}

int64_t ChemDoc::FindAndReadHeader(CArchive& ar)
{
    const size_t length = std::strlen(header);
    size_t matched = 0;
    int64_t read = 0;
    // Scans the archive's buffer in place: a headerless file of megabytes is
    // read to its end.
    while (matched < length) {
        const std::span<const unsigned char> bytes = ar.GetReadAhead();
        if (bytes.empty())
            return -1;
        size_t i = 0;
        while (i < bytes.size() && matched < length) {
            if (matched == 0) {
                const void* start = std::memchr(bytes.data() + i, header[0], bytes.size() - i);
                if (start == nullptr) {
                    i = bytes.size();
                    break;
                }
                i = static_cast<size_t>(static_cast<const unsigned char*>(start) - bytes.data());
            }
            // The first character occurs nowhere else in the header, so a
            // mismatch can only restart the match at that character.
            const char byte = static_cast<char>(bytes[i++]);
            if (byte == header[matched])
                ++matched;
            else
                matched = byte == header[0] ? 1 : 0;
        }
        ar.Consume(i);
        read += static_cast<int64_t>(i);
    }
    return read - static_cast<int64_t>(length);
}

void ChemDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Write(ar);
    else
        Read(ar);
}

void ChemDoc::Write(CArchive& ar)
{
    ar << std::string(header) << currentVersion << currentSchema;
    ar.SetObjectSchema(currentSchema);
    Base::WriteProperties(ar, *m_root);
    ar << static_cast<float>(m_options.GetViewSize()) << static_cast<int32_t>(m_options.GetProjectionMode())
       << static_cast<int32_t>(m_options.GetGraphicsQuality())
       << (m_options.GetBackgroundColor().GetRGB() & 0x00FFFFFFu) << static_cast<uint8_t>(m_options.GetDepthCue())
       << static_cast<uint8_t>(m_options.GetUseStereo()) << m_matrix;
}

void ChemDoc::Read(CArchive& ar)
{
    // A document is a stream of its own, never an object inside another read: it
    // would take the objects of that read (the outer root among them) as its own.
    if (ar.IsBeingRead(this))
        ar.ThrowArchiveException(CArchiveException::badClass);
    if (FindAndReadHeader(ar) < 0)
        ar.ThrowArchiveException(CArchiveException::badSchema);
    int32_t version = 0;
    ar >> version;
    if (version > currentVersion)
        throw CSchemaException();

    std::unique_ptr<TreeRoot> root;
    Matrix4x4 matrix;
    StoredView view;
    if (version >= viewBlockVersion) {
        if (version >= keyedVersion) {
            if (version >= schemaVersion) {
                uint32_t schema = 0;
                ar >> schema;
                ar.SetObjectSchema(schema);
            }
            root.reset(KeyedReader::ReadTreeRoot(ar));
        } else {
            root = ReadLegacyRoot(ar);
        }
        view = ReadView(ar, true);
        ar >> matrix;
    } else {
        ar >> matrix;
        root = ReadLegacyRoot(ar);
        view = ReadView(ar, false);
    }
    // A view size at no finite, positive value (a damaged file) keeps the current one.
    if (!std::isfinite(view.viewSize) || view.viewSize <= 0.0f)
        view.viewSize = GetViewSize();
    if (ar.GetObjectSchema() <= lastFractionalSchema)
        RescaleAnnotations(*root, view.viewSize);
    LiftBareTopNodes(*root);

    // The whole stream has been read: only now does the document change.
    m_root = std::move(root);
    m_matrix = matrix;
    SetViewSize(view.viewSize);
    SetProjection(view.projection);
    SetGraphQuality(view.quality);
    SetBkColor(Color(view.background));
    SetDepthCue(view.depthCue);
    if (view.hasStereo)
        SetStereo(view.stereo);
}

ChemDoc* ChemDoc::CreateCheckpoint() const
{
    try {
        return new ChemDoc(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool ChemDoc::RestoreCheckpoint(const ChemDoc* checkpoint)
{
    if (checkpoint == nullptr || checkpoint == this)
        return true;
    std::unique_ptr<TreeRoot> root(static_cast<TreeRoot*>(checkpoint->m_root->TreeCopy()));
    m_root = std::move(root);
    m_matrix = checkpoint->m_matrix;
    m_options = checkpoint->m_options;
    return true;
}

void ChemDoc::ReplaceChemDoc(const ChemDoc* other)
{
    if (other == nullptr || other == this)
        return;
    std::unique_ptr<TreeRoot> root(static_cast<TreeRoot*>(other->m_root->TreeCopy()));
    DataModelOptions options;
    other->GetOptions(options);
    m_root = std::move(root);
    m_matrix = other->m_matrix;
    m_options = options;
}

void ChemDoc::ReplaceTreeRoot(const TreeRoot* root)
{
    if (root == nullptr || root == m_root.get())
        return;
    // Copied before the old root goes: root may lie inside it.
    m_root.reset(static_cast<TreeRoot*>(root->TreeCopy()));
}

// ---- Drawing and view

void ChemDoc::Display(DisplayList3D& list, bool selectedOnly) const
{
    NoModifyScope drawing;
    m_root->DisplayAll(list, selectedOnly);
}

void ChemDoc::DisplayExtents(DisplayList3D& list, bool selectedOnly) const
{
    NoModifyScope drawing;
    m_root->DisplayAllExtents(list, selectedOnly);
}

Point3d ChemDoc::GetBoundingBox(Point3d& min, Point3d& max, bool selectedOnly) const
{
    ExtentBox box;
    WidenByExtents(box, true, false, selectedOnly);
    return box.GetBox(min, max);
}

void ChemDoc::WidenByExtents(ExtentBox& box, bool with3d, bool with2d, bool selectedOnly) const
{
    std::vector<Point3d> scratch;
    // Atoms and bonds have no screen-space points.
    ExtentBox atomsUnused;
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Fast);
    {
        NoModifyScope drawing;
        CollectExtents(*m_root, scratch, with3d ? box : atomsUnused, m_matrix, list, selectedOnly);
    }
    // The drawn objects' points come after those of every atom and bond.
    DisplayList3D::DotArray dots;
    if (with3d) {
        list.GetPickDots(dots);
        for (const DotPrimitive& dot : dots)
            box.Widen(dot.GetCoord(), m_matrix);
    }
    if (with2d) {
        list.GetPickDots2D(dots);
        for (const DotPrimitive& dot : dots)
            box.Widen(dot.GetCoord());
    }
}

Point3d ChemDoc::GetCenterOfGeometry() const
{
    Point3d min;
    Point3d max;
    return GetBoundingBox(min, max, false);
}

void ChemDoc::Center(bool selectedOnly)
{
    Point3d min;
    Point3d max;
    const Point3d center = GetBoundingBox(min, max, selectedOnly);
    Matrix4x4 translation(Matrix4x4::IdentityMatrix);
    translation.SetTranslation(-center.GetX(), -center.GetY(), -center.GetZ());
    m_matrix *= translation;
}

void ChemDoc::FitToScreen(bool selectedOnly)
{
    Point3d min;
    Point3d max;
    GetBoundingBox(min, max, selectedOnly);
    // Halved before adding: the sum of two large floats is no float.
    const Point3d middle(min.GetX() * 0.5 + max.GetX() * 0.5, min.GetY() * 0.5 + max.GetY() * 0.5,
                         min.GetZ() * 0.5 + max.GetZ() * 0.5);
    Matrix4x4 translation(Matrix4x4::IdentityMatrix);
    translation.SetTranslation(-middle.GetX(), -middle.GetY(), -middle.GetZ());
    m_matrix *= translation;
    const double largest =
        std::max({max.GetX() - min.GetX(), max.GetY() - min.GetY(), max.GetZ() - min.GetZ()});
    // A box wider than the largest float still gets a finite view size.
    SetViewSize(largest >= 1.0 ? std::min(largest + 5.0, static_cast<double>(FLT_MAX)) : 10.0);
}

void ChemDoc::ApplyMatrix()
{
    // Listeners of the moved events may delete objects: each is looked up again
    // by its identifier before it moves.
    std::vector<uint32_t> geometrics;
    ForEachDescendent(*m_root, [&](TreeNode& node) {
        if (node.IsA(Geometric::classType))
            geometrics.push_back(node.GetOID());
    });
    const Matrix4x4 matrix = m_matrix;
    for (uint32_t oid : geometrics)
        if (auto* geometric = static_cast<Geometric*>(Base::GetObject(oid)))
            geometric->SetXYZ(matrix.Transform(geometric->GetXYZ()));
    m_matrix.SetIdentity();
}

void ChemDoc::SetSelectCallBack(unsigned classType, bool install, Event::Callback callback, void* data)
{
    ForEachDescendent(*m_root, [&](TreeNode& node) {
        if (!node.IsA(classType))
            return;
        if (install)
            node.RegisterEvent(TreeNode::classType, TreeNode::eventSelectionChanged, callback, false, data);
        else
            node.UnregisterEvent(TreeNode::classType, TreeNode::eventSelectionChanged, callback, false, data);
    });
}

// ---- Options

void ChemDoc::GetOptions(DataModelOptions& options) const
{
    options = m_options;
    options.SetModelMatrix(m_matrix);
    options.SetSyncronizeViews(m_defaultOptions.GetSyncronizeViews());
}

void ChemDoc::SetOptions(const DataModelOptions& options)
{
    m_options = options;
    m_matrix = options.GetModelMatrix();
    m_defaultOptions.SetSyncronizeViews(options.GetSyncronizeViews());
}

void ChemDoc::GetDefaultOptions(DataModelOptions& options)
{
    options = m_defaultOptions;
}

void ChemDoc::SetDefaultOptions(const DataModelOptions& options)
{
    m_defaultOptions = options;
}

bool ChemDoc::GetSyncronizedViews()
{
    return m_defaultOptions.GetSyncronizeViews();
}

void ChemDoc::SetSyncronizedViews(bool on)
{
    m_defaultOptions.SetSyncronizeViews(on);
}

void ChemDoc::GetGraphAttr(GraphicsAttributes& attributes) const
{
    m_options.GetGraphicsAttributes(attributes);
    attributes.SetMatrix(m_matrix);
}

void ChemDoc::GetDefGraphAttr(GraphicsAttributes& attributes)
{
    m_defaultOptions.GetGraphicsAttributes(attributes);
}

void ChemDoc::SetDefGraphAttr(const GraphicsAttributes& attributes)
{
    m_defaultOptions.SetGraphicsAttributes(attributes);
}

LightSource ChemDoc::GetLightSource(int n) const
{
    return LightSource(m_options.GetLightingDirection(n), m_options.GetLightingColor(n),
                       m_options.GetLightEnabled(n));
}

void ChemDoc::SetLightSource(int n, const LightSource& light)
{
    m_options.SetLightEnabled(n, light.GetEnabled());
    m_options.SetLightingColor(n, light.GetColor());
    m_options.SetLightingDirection(n, light.GetPosition());
}

} // namespace Orlun_MolecularDataModel
