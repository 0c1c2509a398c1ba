/*
 * Visibility commands built on CmdSelectCore's object list and extend flag. Script factories set
 * extend from the argument text or fix it, and CreateInvertVisibility fills the list up front. Do
 * fills an empty list from the applicable objects on its first run. With extend 0 it then hides
 * the whole tree before applying the list, and in every case it hands a visibility test and a
 * setter to SetFlagOfEach. The Show All variant runs this only after TargetTreeRoot succeeds, and
 * Hide All just calls SetInvisible on the tree root.
 */
#include "commands/CmdVisible.h"

#include "commands/ScriptWords.h"
#include "commands/VisibilityTests.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdVisible::CmdVisible() = default;

CmdVisible::CmdVisible(Object* object, int extend) : CmdSelectCore(object, extend) {}

CmdVisible::CmdVisible(OrdCollection& objects, int extend) : CmdSelectCore(objects, extend) {}

CmdVisible::CmdVisible(OIV::Array& objects, int extend) : CmdSelectCore(objects, extend) {}

CmdVisible::~CmdVisible() = default;

int CmdVisible::ReadExtend(const char* args)
{
    const std::string text = args != nullptr ? args : "";
    // Any one of the three keywords turns extend on; any other text gives 0.
    return ScriptWords::IsKeyword(text, "true") || ScriptWords::IsKeyword(text, "yes") ||
                   ScriptWords::IsKeyword(text, "extend")
               ? 1
               : 0;
}

Command* CmdVisible::Create(const char* args)
{
    auto* command = new CmdVisible;
    command->SetExtend(ReadExtend(args));
    return command;
}

Command* CmdVisible::CreateShow(const char*)
{
    auto* command = new CmdVisible;
    command->SetExtend(1);
    return command;
}

// Extend is left as built, unlike CreateShow, which sets 1.
Command* CmdVisible::CreateShowOnly(const char*)
{
    return new CmdVisible;
}

bool CmdVisible::IsInvertVisibilitySuitable(const ChemDoc* doc)
{
    // Inverting needs something on each side, so both a visible and an invisible object must
    // exist.
    return VisibilityTests::AnyObject(doc, true) && VisibilityTests::AnyObject(doc, false);
}

Command* CmdVisible::CreateInvertVisibility(ChemDoc* doc)
{
    OIV::Array inverted;
    if (doc != nullptr && doc->GetTreeRoot() != nullptr) {
        // The list is built now, so replays repeat the same inversion. With no document or tree it
        // stays empty, and Do then falls back to the applicable objects.
        inverted = InvertedReferences(*doc->GetTreeRoot(), [](const Object& object) { return object.IsVisible(); });
    }
    return new CmdVisible(inverted, 0);
}

Command* CmdVisible::Copy() const
{
    return new CmdVisible(*this);
}

bool CmdVisible::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    // The list is filled only on the first run and stored, so later runs act on the same objects
    // even if the selection has changed.
    if (GetOivArray().empty()) {
        OrdCollection applicable;
        root.GetApplicableObjects(applicable);
        OIV::Array objects(applicable);
        SetOivArray(objects);
    }
    const bool extend = GetExtend() != 0;
    // With extend 0 the whole tree is hidden first, so only the listed objects can end up visible.
    if (!extend)
        root.SetInvisible(true);
    SetFlagOfEach(
        root, extend, [](const Object& object) { return object.IsVisible(); },
        [](Object& object, bool on) {
            // SetFlagOfEach's on maps to SetVisible, and off maps to SetInvisible.
            if (on)
                object.SetVisible(true);
            else
                object.SetInvisible(true);
        });
    return true;
}

std::string CmdVisible::GetName() const
{
    return "Show";
}

bool CmdVisible::IsSuitable(const ChemDoc* doc) const
{
    return VisibilityTests::AnySelected(doc, false);
}

CmdVisibleAll::CmdVisibleAll() = default;

Command* CmdVisibleAll::Create(const char*)
{
    return new CmdVisibleAll;
}

Command* CmdVisibleAll::Copy() const
{
    return new CmdVisibleAll(*this);
}

bool CmdVisibleAll::Do(ChemDoc* doc)
{
    // When TargetTreeRoot returns false, the inherited Do is not run and the command fails.
    return TargetTreeRoot(doc) && CmdVisible::Do(doc);
}

std::string CmdVisibleAll::GetName() const
{
    return "Show All";
}

bool CmdVisibleAll::IsSuitable(const ChemDoc* doc) const
{
    return VisibilityTests::AnyObject(doc, false);
}

CmdInVisible::CmdInVisible() = default;

CmdInVisible::CmdInVisible(Object* object, int extend) : CmdVisible(object, extend) {}

CmdInVisible::CmdInVisible(OrdCollection& objects, int extend) : CmdVisible(objects, extend) {}

CmdInVisible::CmdInVisible(OIV::Array& objects, int extend) : CmdVisible(objects, extend) {}

Command* CmdInVisible::Create(const char* args)
{
    auto* command = new CmdInVisible;
    command->SetExtend(ReadExtend(args));
    return command;
}

Command* CmdInVisible::CreateHide(const char*)
{
    auto* command = new CmdInVisible;
    command->SetExtend(1);
    return command;
}

Command* CmdInVisible::Copy() const
{
    return new CmdInVisible(*this);
}

std::string CmdInVisible::GetName() const
{
    return "Hide";
}

bool CmdInVisible::IsSuitable(const ChemDoc* doc) const
{
    // The only change from CmdVisible: it needs a selected visible object where CmdVisible needs a
    // selected invisible one.
    return VisibilityTests::AnySelected(doc, true);
}

CmdInVisibleAll::CmdInVisibleAll() = default;

Command* CmdInVisibleAll::Create(const char*)
{
    return new CmdInVisibleAll;
}

Command* CmdInVisibleAll::Copy() const
{
    return new CmdInVisibleAll(*this);
}

bool CmdInVisibleAll::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    // Hides from the tree root directly; the stored list and extend are not read.
    doc->GetTreeRoot()->SetInvisible(true);
    return true;
}

std::string CmdInVisibleAll::GetName() const
{
    return "Hide All";
}

bool CmdInVisibleAll::IsSuitable(const ChemDoc* doc) const
{
    return VisibilityTests::AnyObject(doc, true);
}
