#pragma once
// What every automation object shares: it answers only while connected, and
// only on the program's thread.

class AutomationObject {
public:
    virtual ~AutomationObject() = default;

    // Every later call answers Failed; an object's children go with it.
    virtual void Disconnect() { m_connected = false; }
    bool IsConnected() const { return m_connected; }

protected:
    // Connected, with an application, on the application's thread.
    bool CanCall() const;

private:
    bool m_connected = true;
};
