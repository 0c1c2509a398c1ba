#pragma once
// The base of the commands that change how objects are drawn. It carries three
// optional settings, a display-style number, a colour and a colour-scheme
// name, each defined on its own, so that a command changes only what was set;
// the colour schemes the affected objects offer, for a dialog; and owned
// sub-commands, further display-style commands that run with it, so that the
// pages of a display-style sheet make one command and one undo step.
//
// Do runs the command's own Execute, then each sub-command's Execute (never
// their Do: sub-commands of sub-commands do not run). A newer display-style
// command merged into this one becomes a sub-command, its own sub-commands
// flattened after it, so that redoing the step replays both.

#include "commands/ScriptWords.h"
#include "core/Color.h"
#include "datamodel/objects/Command.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
class Object;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class CmdDisplayStyle : public Orlun_MolecularDataModel::Command {
public:
    using Color = Orlun_MolecularDataModel::Color;
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using TreeRoot = Orlun_MolecularDataModel::TreeRoot;

    CmdDisplayStyle();
    // Deep copies: each sub-command's Copy, in order; one that gives null is dropped.
    CmdDisplayStyle(const CmdDisplayStyle& other);
    CmdDisplayStyle& operator=(const CmdDisplayStyle& other);
    ~CmdDisplayStyle() override;

    bool DisplayWaitCursor(ChemDoc* doc) const override;
    // Each concrete class applies its settings here and answers true.
    bool Execute(ChemDoc* doc) override = 0;
    // Absorbs any newer display-style command (same caption and class family).
    bool Merge(const Command* newer) override;
    HowBadly WantsCheckpoint() const override;
    bool Do(ChemDoc* doc) override;
    // "Display Style" for every display-style class.
    std::string GetName() const override;

    // Fills what all applicable objects share; appends to the scheme list.
    virtual void SetInitialValues(const TreeRoot* root);
    virtual long GetStyle() const;
    virtual void SetStyle(long style);
    virtual bool IsStyleDefined() const;
    virtual void UndefineStyle();
    virtual Color GetColor() const;
    virtual void SetColor(const Color& color);
    virtual bool IsColorDefined() const;
    virtual void UndefineColor();
    virtual std::string GetScheme() const;
    // A scheme and an explicit colour exclude each other: undefines the colour.
    virtual void SetScheme(const std::string& scheme);
    // A non-empty name.
    virtual bool IsSchemeDefined() const;
    virtual void UndefineScheme();
    // Appends command's Copy; false, nothing appended, when the copy is null.
    virtual bool AddDisplayStyleCommand(const Command* command);

    std::vector<std::string>& GetSchemeList() { return m_schemeList; }
    const std::vector<std::string>& GetSchemeList() const { return m_schemeList; }
    int GetNumSubCommands() const { return static_cast<int>(m_subCommands.size()); }
    const Command* GetSubCommand(int index) const { return m_subCommands[index].get(); }

protected:
    // Appends, each once per call in order of first appearance, the schemes of
    // start's first descendant of chainType, then those of the first child of
    // every descendant that has a child of memberType.
    void MakeSchemeList(const Orlun_MolecularDataModel::Object* start, unsigned chainType, unsigned memberType);
    // Appends, each once, the schemes of the prototype of every class of
    // classType present in the tree.
    static void BuildSchemeList(const TreeRoot* root, unsigned classType, std::vector<std::string>& list);
    // Splits text at its first blank: word before it, rest after it. Without a
    // blank word is the whole text and rest is left alone. Nothing is trimmed.
    static void ParseStyle(const char* text, std::string& word, std::string& rest);
    // The index of the style keyword word names (any case) in words; -1 for none.
    template <size_t N>
    static long FindStyleWord(const std::string& word, const char* const (&words)[N])
    {
        for (size_t style = 0; style < N; ++style)
            if (ScriptWords::IsKeyword(word, words[style]))
                return static_cast<long>(style);
        return -1;
    }
    // The scheme name as stored, for subclasses with their own scheme rules.
    void StoreScheme(const std::string& scheme) { m_scheme = scheme; }

private:
    void CopyCommands(const CmdDisplayStyle& other);

    // The small fields first: a sheet's copy stays small.
    bool m_styleDefined = false;
    bool m_colorDefined = false;
    int32_t m_style = 0;
    Color m_color;
    HowBadly m_checkpoint = noCheckpoint;
    std::string m_scheme;
    std::vector<std::string> m_schemeList;
    std::vector<std::unique_ptr<Command>> m_subCommands;
};
