#pragma once

#include "character/Motion/DataMotionBehaviour.h"
#include "character/Motion/MotionDataHandler.h"
#include "character/Motion/MotionMixer.h"
#include "engine/Core/SceneObject.h"
#include "tests/support/PointCharacter.h"

namespace motion_testing {

// A motion that holds the targets it is given.
class HoldMotion : public MotionBehaviour {
public:
    void UpdateMotion(float) override {}
};
class OtherHoldMotion : public HoldMotion {};

// A data motion that counts what its data handler tells it.
template <class T>
class DataProbe : public DataMotionBehaviour<T> {
public:
    int notified = 0;
    std::vector<T*> changes;
    void UpdateMotion(float) override {}

protected:
    T* GetDataFromPreset(IMotionDataHandler& handler) override {
        ++notified;
        return DataMotionBehaviour<T>::GetDataFromPreset(handler);
    }
    void OnDataChanged(T* data) override { changes.push_back(data); }
};

// A character whose head carries a mixer, optionally a data handler, and the motions added by `build`
// before it wakes up.
struct Head {
    engine::SceneObject* root = nullptr;
    MotionMixer* mixer = nullptr;
    MotionDataHandler* handler = nullptr;

    template <class Build>
    static Head Make(bool withMixer, bool withHandler, Build&& build) {
        Head head;
        head.root = engine::SceneObject::Create("player");
        head.root->SetActive(false);
        head.root->AddComponent<testing_support::PointCharacter>();
        if (withMixer) {
            head.mixer = head.root->AddComponent<MotionMixer>();
            head.mixer->SetTargetTransform(&head.root->GetTransform());
        }
        if (withHandler) head.handler = head.root->AddComponent<MotionDataHandler>();
        build(*head.root);
        head.root->SetActive(true);
        return head;
    }
};

}  // namespace motion_testing
