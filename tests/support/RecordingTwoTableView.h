#pragma once
// The recording stand-in of the two-player table page: the three-player
// stand-in view (tests/tablectrl) with every TwoTableView operation recorded
// in `shows` (and the multiple displays in `multiples`); the doubling buttons
// set the phase "double". It owns the widgets the two-player resets clear.
#include <memory>
#include <string>
#include <vector>

#include "moduleDdzTwo/views/TwoTableView.h"
#include "tablectrl/RecordingView.h"

namespace testutil {

// The three-player stand-in with the two-player view's operations recorded.
class RecordingTwoTableView : public tablectrl::RecordingView, public ddztwo::TwoTableView {
 public:
  RecordingTwoTableView() {
    using namespace engine;
    robInfoLabel = Label::create("", "Helvetica", 30);
    playerPokeNumlabel = Label::create("", "Helvetica", 30);
    otherPuKeLayer = Node::create();
    nodeDiZhuPaiKuang = Node::create();
    nodeBg = Node::create();
    for (const NodePtr& n : std::vector<NodePtr>{robInfoLabel, playerPokeNumlabel, otherPuKeLayer, nodeDiZhuPaiKuang, nodeBg})
      rootNode->addChild(n);
  }
  void initDoubleButton(bool lordDoubles) override {
    shows.push_back({"initDoubleButton", lordDoubles});
    phase = "double";
  }
  void showMultiple(const MultipleShow& show) override {
    multiples.push_back(show);
    shows.push_back({"showMultiple", show.op});
  }
  void initRobInfoLabel() override { shows.push_back({"initRobInfoLabel", Json()}); }
  void hideJiaBei(int seat) override { shows.push_back({"hideJiaBei", seat}); }
  void createPlayerCards(int seat) override { shows.push_back({"createPlayerCards", seat}); }

  size_t shown(const std::string& name) const {
    size_t n = 0;
    for (const auto& s : shows) n += s.name == name;
    return n;
  }
  const Call* lastShown(const std::string& name) const {
    for (auto it = shows.rbegin(); it != shows.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  std::vector<Call> shows;
  std::vector<MultipleShow> multiples;
};

}  // namespace testutil
