// The clinical case quiz, opened from the main window.
#include "core/clock.h"
#include "presentation/clinical_case_quiz.h"
#include "training/random_source.h"
#include "ui/clinical_case_window.h"
#include "ui/dialog_service.h"
#include "ui/main_window.h"
#include "ui/shell_services.h"

namespace symptora {

// The window is built on the quiz and the quiz on the random source, so the three steps keep this
// order. connection_ is dereferenced on the way and must be set before the call.
void TForm1::connectTraining() {
    // Seeded once, at start.
    qtRandom_ = std::make_unique<QtRandomSource>(
        static_cast<quint32>(services_.clock.now().toMSecsSinceEpoch()));
    quiz_ = std::make_unique<ClinicalCaseQuiz>(*connection_, services_.dialogs, *qtRandom_,
                                               services_.clock);
    FTest = new TFTest(*quiz_, services_.dialogs, this);
}

// Goes through quiz_, so connectTraining must have run first.
void TForm1::setRandomSource(RandomSource& random) {
    quiz_->setRandomSource(random);
}

void TForm1::openClinicalCases() {
    services_.dialogs.execDialog(*FTest);
}

} // namespace symptora
