#include "uObject.h"

// Placeholder so the project model links; the full persistence follows.
TAnimObject::TAnimObject() = default;
TAnimObject::~TAnimObject() = default;
void TAnimObject::Restart() { FStepX = FStepY = 1; }
void TAnimObject::SaveToText(std::string&) {}
void TAnimObject::LoadFromText(const std::string&) {}
int32_t TAnimObject::GetLeft() const { return 0; }
int32_t TAnimObject::GetTop() const { return 0; }
std::string TAnimObject::SectionName() const { return "Obj" + std::to_string(Index); }
void TAnimObjects::SaveToText(std::string& text) const { text.clear(); }
