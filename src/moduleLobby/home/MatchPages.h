#pragma once
// The match pages the router opens: the match hall (BiSaiChangScene), the
// result of a finished match (BiSaiWinScene), the loss or unfinished-match
// page (BiSaiFailScene) and the sign-up pop-up (BiSaiBaoMingLayer). Each is
// a small page of its own layout that shows the record it is given (match
// name, rank, score, award) and leads where its caller expects: back to the
// lobby, or for an unfinished match on to its next round.
#include <memory>
#include <string>

#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "qapFW/ui/BaseView.h"

class MatchPage : public BaseView {
 public:
  enum class Kind { Hall, Result, Loss, SignUp };
  MatchPage(Kind kind, std::string pageName, std::string moduleName, Json initParam);

  // The texts the page shows for its record: {name, rank, info} (rank may be "").
  struct Texts {
    std::string name, rank, info;
  };
  Texts texts() const;

  void onInitView() override;
  bool onPressBack() override;
  // The loss page of an unfinished match: asks the server for its next round.
  void onPressNext();

  std::shared_ptr<engine::Label> labelName, labelRank, labelInfo;
  std::shared_ptr<engine::ControlButton> btnNext, btnBack;

 private:
  Kind kind_;
};

template <MatchPage::Kind K>
class MatchPageOf : public MatchPage {
 public:
  MatchPageOf(std::string pageName, std::string moduleName, Json initParam)
      : MatchPage(K, std::move(pageName), std::move(moduleName), std::move(initParam)) {}
};
