#include "TransitionState.h"

#include "EffectContext.h"

TTransitionState::TTransitionState(uint64_t seed)
    : FSeed(seed), FCache(std::make_unique<transitions::TEffectCache>()) {}
TTransitionState::~TTransitionState() = default;
TTransitionState::TTransitionState(TTransitionState&&) noexcept = default;
TTransitionState& TTransitionState::operator=(TTransitionState&&) noexcept = default;
