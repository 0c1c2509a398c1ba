// Script and connection files as the program opens them (the first byte's
// low bit chooses), read from memory into documents of their own. The script
// commands are the program's, without file formats, so that "load" and
// "saveurl" make no command; a fake "fuzzclose" closes the document under
// the replay. Nothing touches a file, the network or a window.

#include "app/shell/CScriptError.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/ImportConnection.h"
#include "app/shell/ImportScript.h"
#include "app/shell/MessageBox.h"
#include "app/shell/PlayScript.h"
#include "app/shell/ScriptCommandTable.h"
#include "fuzz/FuzzTargets.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <QPointer>

#include <string>

namespace ZylFuzz {

namespace {

using Orlun_MolecularDataModel::ChemDoc;
using Orlun_MolecularDataModel::Command;

CViewerDoc* closing = nullptr;

class FuzzClose : public Command {
public:
    static Command* Create(const char*) { return new FuzzClose; }
    Command* Copy() const override { return new FuzzClose(*this); }
    bool Do(ChemDoc*) override
    {
        if (closing != nullptr)
            closing->OnCloseDocument();
        closing = nullptr;
        return true;
    }
    std::string GetName() const override { return "Fuzz Close"; }
};

// No Esc, no waiting; "target" is the one title open.
class QuietHost : public ReplayHost {
public:
    explicit QuietHost(CViewerDoc* target) : m_target(target) {}
    void ForgetEscape() override {}
    bool EscapePressed() override { return false; }
    void Repaint() override {}
    bool Wait(int) override { return true; }
    CViewerDoc* ActivateDocumentByTitle(const std::string& title) override
    {
        return title == "target" ? m_target.data() : nullptr;
    }

private:
    QPointer<CViewerDoc> m_target;
};

void CheckConnection(const std::string& host, int port, const std::string& identifier)
{
    Require(!host.empty() && host.size() <= ImportConnection::maxField, "a host within its field");
    Require(!identifier.empty() && identifier.size() <= ImportConnection::maxField, "an identifier within its field");
    Require(port >= 1 && port <= 65535, "a port in range");
}

} // namespace

void ReadScriptFile(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        CommandRegistry& registry = *CommandRegistry::GetCommandRegistry();
        RegisterScriptCommands(registry);
        registry.Register("fuzzclose", FuzzClose::Create);
        return true;
    }();
    (void)registered;
    if (size == 0)
        return;
    const bool connection = (data[0] & 1) != 0;
    CMemFile file(reinterpret_cast<const char*>(data + 1), size - 1);

    const MessageHook savedMessages = SetMessageHook([](const std::string&) {});
    const QuestionHook savedQuestions = SetQuestionHook([](const std::string&) { return Answer::yes; });
    Orlun_MolecularDataModel::MoleculeIO io;
    auto* target = new CViewerDoc(io);
    target->SetTitle("target");
    const QPointer<CViewerDoc> watched(target);
    CViewerDoc::SetActiveDocument(target);
    closing = target;
    QuietHost host(target);
    ReplayHost* savedHost = SetReplayHost(&host);
    const ImportConnection::Opener savedOpener = ImportConnection::SetOpener(CheckConnection);

    if (connection) {
        ImportConnection handler;
        CArchive ar(&file, CArchive::load);
        if (handler.Test(ar)) {
            file.SeekToBegin();
            CArchive again(&file, CArchive::load);
            handler.Import(again, nullptr);
        }
    } else {
        ImportScript handler;
        bool threw = false;
        try {
            CArchive ar(&file, CArchive::load);
            handler.Import(ar, nullptr);
        } catch (const CScriptError&) {
            threw = true;
        } catch (const CException&) {
            // The text reader refuses a damaged file with its own exception.
        }
        Require(!threw || watched == nullptr, "a script error only when the document closed");
    }

    ImportConnection::SetOpener(savedOpener);
    SetReplayHost(savedHost);
    closing = nullptr;
    CViewerDoc::SetActiveDocument(nullptr);
    delete watched.data();
    SetQuestionHook(savedQuestions);
    SetMessageHook(savedMessages);
}

} // namespace ZylFuzz
