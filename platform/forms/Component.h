// Components: objects owned by another component (a form owns its timers and pictures) and freed
// with it, in reverse order of creation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/contract/WinTypes.h"

namespace plat {

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    AnsiString Name;

private:
    void InsertComponent(TComponent* child) { owned_.push_back(child); }
    void RemoveComponent(TComponent* child);

    TComponent* owner_;
    std::vector<TComponent*> owned_;
};

}  // namespace plat
