#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Rendering/UiDrawQueue.h"

namespace engine {

class Canvas;
class Component;

// A component that lays out its element or its children (layout groups, size fitters).
class ILayoutRebuildTarget {
public:
    virtual void RebuildLayout() = 0;

protected:
    ~ILayoutRebuildTarget() = default;
};

// The runtime's interface update, run once before each frame is drawn: screen-space canvases follow
// the screen, queued layouts run, then every changed canvas rebuilds its batch.
class CanvasUpdateRegistry final : public IUiPreparer {
public:
    CanvasUpdateRegistry();
    ~CanvasUpdateRegistry();
    CanvasUpdateRegistry(const CanvasUpdateRegistry&) = delete;
    CanvasUpdateRegistry& operator=(const CanvasUpdateRegistry&) = delete;

    // `target` implements ILayoutRebuildTarget. Each is run once per update, shallowest in the
    // hierarchy first; one queued while layouts run is run in the same update. A destroyed target is
    // dropped.
    static void QueueLayoutRebuild(Component& target);
    static bool IsRunningLayout();

    void PrepareUi() override;

private:
    friend class Canvas;
    void RunLayouts();

    std::vector<Canvas*> _roots;
    std::vector<Ref<Component>> _layouts;
    std::vector<Ref<Component>> _running;
    bool _runningLayout = false;
};

}  // namespace engine
