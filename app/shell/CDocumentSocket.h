#pragma once
// A document's connection to the controlling service: every line is run on
// the document and answered with one reply. Lines wait in a queue and run
// one per idle turn; while one runs (a pause, a nested event loop) the next
// waits.

#include "app/shell/CLineSocket.h"

#include <QPointer>

#include <deque>

class CViewerDoc;

class CDocumentSocket : public CLineSocket {
public:
    // Lines waiting before reading pauses; the peer's further bytes wait in
    // TCP.
    static constexpr size_t maxQueued = 64;

    CDocumentSocket(CViewerDoc* document, const std::string& host, int port, const std::string& id);

    // Runs the first waiting line: false when none waits; true, doing
    // nothing, while a line runs.
    virtual bool ProcessNextLine();
    bool IsBusy() const { return busy; }
    size_t GetQueuedCount() const { return queue.size(); }

protected:
    void OnLine(std::string& line) override;
    void OnLineTooLong() override;
    void OnDisconnect() override;
    bool IsReadingPaused() const override { return queue.size() >= maxQueued; }
    virtual void ExecuteLine(std::string& line);

private:
    std::string RunScriptCommand(const std::string& line);
    void Received(RemoteLineParser::Line line);

    // Held weakly: a line may close the document.
    QPointer<CViewerDoc> document;
    std::deque<RemoteLineParser::Line> queue;
    bool busy = false;
    // A call to run the waiting lines is posted.
    bool runScheduled = false;
};
