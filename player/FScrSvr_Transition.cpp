// The player window's transitions: from the picture last shown to the newly
// loaded one, which keeps moving meanwhile. The first step is timed, and
// only as many further steps are drawn as fit the transition time at that
// speed. Each step redraws from the saved old picture.
//
// The steps after the first run one per event-loop pass (a zero timer), so
// events are handled between them without a nested event loop; the window
// is busy until the last step and its input handlers do nothing meanwhile.
#include "FScrSvr.h"

#include "FrameLoop.h"
#include "Transitions.h"
#include "uAnimEngine.h"
#include "uConfig.h"
#include "uGraphicUtil.h"

#include <cctype>
#include <cstdlib>

std::vector<int> TfmScrSvr::ParseTransitionList(const std::string& commaText) {
    std::vector<int> list;
    size_t pos = 0;
    while (pos <= commaText.size()) {
        size_t end = commaText.find(',', pos);
        if (end == std::string::npos) end = commaText.size();
        std::string item = commaText.substr(pos, end - pos);
        const size_t first = item.find_first_not_of(" \t\"");
        const size_t last = item.find_last_not_of(" \t\"");
        item = first == std::string::npos ? std::string() : item.substr(first, last - first + 1);
        bool digits = !item.empty() && item.size() <= 3;
        for (char c : item) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) {
            const int n = std::atoi(item.c_str());
            if (IsTransitionNumber(n)) list.push_back(n);
        }
        pos = end + 1;
    }
    if (list.empty()) list.push_back(1);
    return list;
}

void TfmScrSvr::LoadTransitionSettings() {
    FTransitionTime = FConfig->GetTransitionTime();
    FTransitionList = ParseTransitionList(FConfig->GetTransitionEffects());
}

int TfmScrSvr::CurrentEffect() const { return FTransition ? FTransition->Effect : 0; }

bool TfmScrSvr::PlayTransition(int32_t transitionTime) {
    FBusy = true;
    try {
        auto run = std::make_unique<TTransitionRun>();
        const TBitmap32& output = FEngine->GetOutput();
        // The old picture is what the window shows now.
        int w = 0, h = 0;
        if (FDirectX) {
            w = FBackBuffer.Empty() ? output.Width() : FBackBuffer.Width();
            h = FBackBuffer.Empty() ? output.Height() : FBackBuffer.Height();
        } else {
            const TScreenSize screen = ScreenSize();
            w = screen.Width;
            h = screen.Height;
            if (!FStretch || FProportional) {
                run->OffsetX = (w - output.Width()) / 2;
                run->OffsetY = (h - output.Height()) / 2;
            }
        }
        SetBitmapFormat(run->Old, w, h, pf32bit);
        SetBitmapFormat(run->New, w, h, pf32bit);
        SetBitmapFormat(run->Work, w, h, pf32bit);
        run->Old.Clear(Color32(0, 0, 0));
        run->New.Clear(Color32(0, 0, 0));
        FBackBuffer.DrawTo(run->Old, 0, 0);

        const int64_t t0 = Now();
        if (FTransitionList.empty()) FTransitionList.push_back(1);
        run->Effect = FTransitionList[size_t(FRandomGen.Random(int32_t(FTransitionList.size())))];
        run->State = TTransitionState(NextSeed());
        TransitionStep(*run, 0);
        const int32_t steps = TransitionStepCount(transitionTime, Now() - t0 + 1);
        if (steps <= 0) {
            FBusy = false;
            return false;
        }
        run->Steps = steps;
        FTransition = std::move(run);
    } catch (...) {
        FBusy = false;
        throw;
    }
    // The frame loop waits until the last step is shown.
    FFrameLoop->Stop();
    FTransitionTimer.start(0);
    return true;
}

void TfmScrSvr::TransitionStep(TTransitionRun& run, int32_t progress) {
    run.Work.Assign(run.Old);
    FEngine->NextFrame();
    FEngine->GetOutput().DrawTo(run.New, run.OffsetX, run.OffsetY);
    const TProgressSize size = TransitionProgressSize(run.Work.Width(), run.Work.Height(), progress);
    DrawTransition(run.Effect, run.Work, run.New, run.Work.Width(), run.Work.Height(), size.Width, size.Height,
                   progress, run.State);
    ShowGraphic(0, 0, run.Work);
    if (FServices.OnTransitionStep) FServices.OnTransitionStep(run.Step, progress);
}

void TfmScrSvr::NextTransitionStep() {
    if (!FTransition || FTag == -1) return;
    TWork work(*this);
    TTransitionRun& run = *FTransition;
    try {
        ++run.Step;
        TransitionStep(run, TransitionProgress(run.Step, run.Steps));
    } catch (const std::exception& e) {
        LogFrameError(e.what());
        EndTransition(false);
        return;
    } catch (...) {
        LogFrameError("unknown error");
        EndTransition(false);
        return;
    }
    if (run.Step >= run.Steps)
        EndTransition(true);
    else
        FTransitionTimer.start(0);
}

void TfmScrSvr::EndTransition(bool completed) {
    FTransition.reset();
    FBusy = false;
    // A transition that failed leaves the last change as it was, so the
    // next frame changes the picture again.
    if (completed) FUnit.LastChange = Now();
    if (FLoopWanted && FTag != -1 && !FClosing) FFrameLoop->Start();
}
