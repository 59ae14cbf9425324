#include "uOVProject.h"

#include "Errors.h"

TProject::TProject() { CreateParts(); }

void TProject::CreateParts() {
    Loaded = false;
    Thumbnail.SetSize(0, 0);
    Picture.SetSize(0, 0);
    Mask.SetSize(0, 0);
    WaveParams.fill(TWaveParam{});
    WeatherParam = TWeatherParam{};
    Objects.Clear();
}

void TProject::FreeParts() { CreateParts(); }

int32_t TProject::GetSoundCount() const {
    for (int i = 0; i < kSoundSlotCount; ++i)
        if (Sounds[size_t(i)].Empty()) return i;
    return kSoundSlotCount;
}

// File operations arrive with the project file reader and writer.
bool TProject::LoadFromFile(const std::string&) { return false; }
bool TProject::LoadHeader(const std::string&) { return false; }
void TProject::Save() {}
void TProject::SaveToFile(const std::string&) { throw EOrvaneError("not available yet"); }
void TProject::AddToCatalog() { throw EOrvaneError("not available yet"); }
std::string TProject::GetSoundFilePath(const std::string& name) { return name; }
void TProject::BuildScreenSaver(const std::string&, bool) { throw EOrvaneError("not available yet"); }
void TProject::LoadPicture(const std::string&, bool) { throw EOrvaneError("not available yet"); }
