#pragma once
// The most general renderer: something with a window size and a background
// that can be cleared. It holds no data.

#include "core/Color.h"
#include "platform/CObject.h"
#include "platform/CSize.h"

class CRender : public CObject {
    PLATFORM_DECLARE_RUNTIME_CLASS(CRender)

public:
    ~CRender() override = default;

    virtual const CSize& GetWindowSize() const = 0;
    virtual void SetWindowSize(int cx, int cy) = 0;
    virtual void SetWindowSize(const CSize& size) = 0;
    virtual void SetLocation(int x, int y) = 0;
    virtual Orlun_MolecularDataModel::Color GetBkColor() = 0;
    virtual void SetBkColor(Orlun_MolecularDataModel::Color color) = 0;
    virtual void Clear() = 0;

protected:
    CRender() = default;
};
