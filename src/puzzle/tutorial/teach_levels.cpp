/*
 * Gives each tutorial its guide texts, which are handed to Begin when the enter animation ends,
 * and has each closing panel report a pass after the base setup.
 */
#include "puzzle/tutorial/teach_levels.h"

#include "text/tutorial.h"

REGISTER_COMPONENT(Teach1);
REGISTER_COMPONENT(Teach2);
REGISTER_COMPONENT(Teach3);
REGISTER_COMPONENT(Teach4);
REGISTER_COMPONENT(Teach1Complete);
REGISTER_COMPONENT(Teach2Complete);
REGISTER_COMPONENT(Teach3Complete);
REGISTER_COMPONENT(Teach4Complete);

using namespace text;

void Teach1::EnterAnimationEndAction() {
  // Texts are matched to steps by position, so a step added to or moved in the template needs the
  // same change here. The array is a temporary that lives only until Begin returns, so the span
  // over it must not be kept.
  Begin(std::array{kTeach1Step1, kTeach1Step2, kTeach1Step3, kTeach1Step4, kTeach1Step5, kTeach1Step6,
                   kTeach1Step7, kTeach1Step8, kTeach1Step9, kTeach1Step10});
}

void Teach2::EnterAnimationEndAction() {
  Begin(std::array{kTeach2Step1, kTeach2Step2, kTeach2Step3, kTeach2Step4, kTeach2Step5, kTeach2Step6,
                   kTeach2Step7, kTeach2Step8, kTeach2Step9});
}

void Teach3::EnterAnimationEndAction() {
  Begin(std::array{kTeach3Step1, kTeach3Step2, kTeach3Step3, kTeach3Step4, kTeach3Step5, kTeach3Step6,
                   kTeach3Step7, kTeach3Step8, kTeach3Step9, kTeach3Step10, kTeach3Step11});
}

void Teach4::EnterAnimationEndAction() {
  Begin(std::array{kTeach4Step1, kTeach4Step2, kTeach4Step3, kTeach4Step4, kTeach4Step5, kTeach4Step6,
                   kTeach4Step7, kTeach4Step8});
}

void Teach1Complete::Init() {
  BaseTeachComplete::Init();
  // Each panel reports its own key and number, so a new one needs a pair of its own.
  ReportPassed("t1cp", 1001);
}

void Teach2Complete::Init() {
  BaseTeachComplete::Init();
  ReportPassed("t2cp", 1004);
}

void Teach3Complete::Init() {
  BaseTeachComplete::Init();
  ReportPassed("t3cp", 1007);
}

void Teach4Complete::Init() {
  BaseTeachComplete::Init();
  ReportPassed("t4cp", 1010);
}
