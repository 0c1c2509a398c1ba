/*
 * Holds a display style, a colour and a colour scheme, each with its own defined flag, plus a flat
 * list of owned sub-commands that run after it. Do calls Execute on this command and then on each
 * sub-command. Merge and AddDisplayStyleCommand append copies to that list, and copying or
 * assigning the command deep-copies it. The scheme helpers gather colour scheme names, without
 * repeats, from the tree or from class prototypes.
 */
#include "commands/CmdDisplayStyle.h"

#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/ParentIterator.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>
#include <unordered_set>

using namespace Orlun_MolecularDataModel;

namespace {

// Appends the names not yet seen in this call.
void AppendNew(const std::vector<std::string>& names, std::unordered_set<std::string>& seen,
               std::vector<std::string>& list)
{
    for (const std::string& name : names)
        if (seen.insert(name).second)
            list.push_back(name);
}

} // namespace

CmdDisplayStyle::CmdDisplayStyle() : m_color(0, 255, 0) {}

CmdDisplayStyle::CmdDisplayStyle(const CmdDisplayStyle& other)
    : Command(other),
      m_styleDefined(other.m_styleDefined),
      m_colorDefined(other.m_colorDefined),
      m_style(other.m_style),
      m_color(other.m_color),
      m_checkpoint(other.m_checkpoint),
      m_scheme(other.m_scheme),
      m_schemeList(other.m_schemeList)
{
    // Sub-commands are owned, so each one is copied through its own Copy rather than shared.
    CopyCommands(other);
}

CmdDisplayStyle& CmdDisplayStyle::operator=(const CmdDisplayStyle& other)
{
    // Assigning a command to itself keeps its sub-commands.
    if (this == &other)
        return *this;
    Command::operator=(other);
    m_styleDefined = other.m_styleDefined;
    m_style = other.m_style;
    m_colorDefined = other.m_colorDefined;
    m_color = other.m_color;
    m_scheme = other.m_scheme;
    m_schemeList = other.m_schemeList;
    m_checkpoint = other.m_checkpoint;
    m_subCommands.clear();
    CopyCommands(other);
    return *this;
}

CmdDisplayStyle::~CmdDisplayStyle() = default;

void CmdDisplayStyle::CopyCommands(const CmdDisplayStyle& other)
{
    m_subCommands.reserve(other.m_subCommands.size());
    // A sub-command whose Copy returns null is left out of the copy.
    for (const std::unique_ptr<Command>& command : other.m_subCommands)
        if (Command* copy = command->Copy())
            m_subCommands.emplace_back(copy);
}

bool CmdDisplayStyle::DisplayWaitCursor(ChemDoc*) const
{
    return true;
}

bool CmdDisplayStyle::Merge(const Command* newer)
{
    // A caption may be chosen by the caller, so the class decides.
    const auto* style = dynamic_cast<const CmdDisplayStyle*>(newer);
    // Only a display style command with the same name is absorbed; anything else is refused.
    if (style == nullptr || style->GetName() != GetName())
        return false;
    std::unique_ptr<Command> head(style->Copy());
    auto* headStyle = dynamic_cast<CmdDisplayStyle*>(head.get());
    if (headStyle == nullptr)
        return false;
    // Sub-commands run only their Execute: the newer command's own
    // sub-commands follow it here, or a replay would lose them.
    std::vector<std::unique_ptr<Command>> flattened = std::move(headStyle->m_subCommands);
    headStyle->m_subCommands.clear();
    // If this command holds [A] and the newer command N holds [B, C], the list becomes [A, N', B',
    // C'], where N' is the copy of N with no sub-commands of its own.
    m_subCommands.push_back(std::move(head));
    for (std::unique_ptr<Command>& command : flattened)
        m_subCommands.push_back(std::move(command));
    return true;
}

Command::HowBadly CmdDisplayStyle::WantsCheckpoint() const
{
    // A sheet's carrier may be led by a page whose command needs no
    // checkpoint while a later one does.
    HowBadly strongest = m_checkpoint;
    // Returns the greatest HowBadly value among this command and its sub-commands.
    for (const std::unique_ptr<Command>& command : m_subCommands)
        strongest = std::max(strongest, command->WantsCheckpoint());
    return strongest;
}

bool CmdDisplayStyle::Do(ChemDoc* doc)
{
    bool all = Execute(doc);
    for (const std::unique_ptr<Command>& command : m_subCommands)
        all = command->Execute(doc) && all;
    return all;
}

std::string CmdDisplayStyle::GetName() const
{
    return "Display Style";
}

// Takes nothing from the tree.
void CmdDisplayStyle::SetInitialValues(const TreeRoot*) {}

long CmdDisplayStyle::GetStyle() const
{
    return m_style;
}

void CmdDisplayStyle::SetStyle(long style)
{
    m_style = static_cast<int32_t>(style);
    m_styleDefined = true;
}

bool CmdDisplayStyle::IsStyleDefined() const
{
    return m_styleDefined;
}

void CmdDisplayStyle::UndefineStyle()
{
    m_styleDefined = false;
}

Color CmdDisplayStyle::GetColor() const
{
    return m_color;
}

void CmdDisplayStyle::SetColor(const Color& color)
{
    m_color = color;
    m_colorDefined = true;
}

bool CmdDisplayStyle::IsColorDefined() const
{
    return m_colorDefined;
}

void CmdDisplayStyle::UndefineColor()
{
    m_colorDefined = false;
}

std::string CmdDisplayStyle::GetScheme() const
{
    return m_scheme;
}

void CmdDisplayStyle::SetScheme(const std::string& scheme)
{
    m_scheme = scheme;
    // Choosing a scheme clears the single-colour flag, but SetColor does not clear the scheme.
    m_colorDefined = false;
}

bool CmdDisplayStyle::IsSchemeDefined() const
{
    return !m_scheme.empty();
}

void CmdDisplayStyle::UndefineScheme()
{
    m_scheme.clear();
}

bool CmdDisplayStyle::AddDisplayStyleCommand(const Command* command)
{
    // The command is copied and the caller keeps its own; a null command or a failed copy returns
    // false.
    Command* copy = command != nullptr ? command->Copy() : nullptr;
    if (copy == nullptr)
        return false;
    m_subCommands.emplace_back(copy);
    return true;
}

void CmdDisplayStyle::MakeSchemeList(const Object* start, unsigned chainType, unsigned memberType)
{
    if (start == nullptr)
        return;
    // Repeats are dropped only within this call; names already in m_schemeList from earlier calls
    // are not checked.
    std::unordered_set<std::string> seen;
    std::vector<std::string> schemes;
    // First come the schemes of the first chainType object found under start, then the schemes of
    // the first child of each memberType ancestor that the parent iterator yields.
    if (const Object* chain = DescendentIterator(start, chainType, false).GetNext()) {
        chain->GetColorSchemes(schemes);
        AppendNew(schemes, seen, m_schemeList);
    }
    ParentIterator parents(start, FilterType(memberType, Filter::include), false);
    while (const Object* parent = parents.GetNext()) {
        schemes.clear();
        parent->GetChild(0)->GetColorSchemes(schemes);
        AppendNew(schemes, seen, m_schemeList);
    }
}

void CmdDisplayStyle::BuildSchemeList(const TreeRoot* root, unsigned classType, std::vector<std::string>& list)
{
    if (root == nullptr)
        return;
    ClassNameArray names;
    // The class queries only read the tree.
    const_cast<TreeRoot*>(root)->GetClassNames(names, FilterType(classType, Filter::include), false);
    std::unordered_set<std::string> seen;
    std::vector<std::string> schemes;
    // Each class present in the tree that passes the filter is resolved to its registered
    // instance, and that instance's schemes are merged into list without repeats; list is not
    // cleared first.
    for (const std::string& name : names) {
        const auto* prototype = dynamic_cast<const Object*>(Base::FindClassInstance(name.c_str()));
        // A name with no registered Object instance is skipped.
        if (prototype == nullptr)
            continue;
        schemes.clear();
        prototype->GetColorSchemes(schemes);
        AppendNew(schemes, seen, list);
    }
}

void CmdDisplayStyle::ParseStyle(const char* text, std::string& word, std::string& rest)
{
    // Null text clears word and leaves rest unchanged.
    if (text == nullptr) {
        word.clear();
        return;
    }
    const std::string all(text);
    const size_t blank = all.find(' ');
    if (blank == std::string::npos) {
        word = all;
        return;
    }
    // Splits at the first blank: "ball red" gives word "ball" and rest "red". Only that one blank
    // is dropped, and text with no blank leaves rest unchanged.
    word = all.substr(0, blank);
    rest = all.substr(blank + 1);
}
