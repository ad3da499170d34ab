/*
 * Builds the two volume sliders in code, since the layout supplies only holder nodes for them.
 * onInitView starts both from the audio manager's current values, onSliderChanged passes each move
 * back to it, and onPressBack saves and removes the page. The slider's tag is the link between
 * these steps: it is set in makeSlider and read again when a value changes.
 */
#include "moduleLobby/popups/SetupLayer.h"

#include "engine/Director.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/BasePage.h"
#include "qapFW/ui/SceneManager.h"

SetupLayer::SetupLayer(std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)) {
  declareOutlet("rootNode", box);
  declareOutlet("shezhiBack", shezhiBack);
  declareOutlet("holderSlider1", holderSlider1);
  declareOutlet("holderSlider2", holderSlider2);
  // The lambda drops the bool that onPressBack returns.
  declareCallback("onPressBack", [this] { onPressBack(); });
}

std::shared_ptr<engine::Slider> SetupLayer::makeSlider(const std::shared_ptr<engine::Node>& holder, int tag,
                                                       double value) {
  if (!holder) return nullptr;
  auto s = engine::Slider::create("images/TanChu/popup_pic_jindu1.png", "images/TanChu/popup_pic_jindu3.png",
                                  "images/LieBiao/list_btn_huadong1.png");
  s->setMinimumValue(0);
  s->setMaximumValue(1);
  // Set before the handler is attached, so the starting value does not come back through
  // onSliderChanged as a move.
  s->setValue(float(value));
  s->setScale(0.8f);
  s->setTag(tag);
  s->setName(tag == 1 ? "sliderEffect" : "sliderMusic");
  const auto size = holder->getContentSize();
  s->setPosition(size.width / 2, size.height / 2);
  // The view owns the slider and the slider owns its handler, so a shared pointer here would form
  // a cycle and keep all three alive. Once the view is gone, lock gives null and the event is
  // dropped.
  std::weak_ptr<BaseView> weak = weak_from_this();
  s->addHandler(
      [weak](engine::Node* sender, int) {
        if (auto self = std::static_pointer_cast<SetupLayer>(weak.lock())) self->onSliderChanged(sender);
      },
      engine::kControlEventValueChanged);
  holder->addChild(s);
  return s;
}

void SetupLayer::onInitView() {
  auto& audio = baseAudio();
  slider1 = makeSlider(holderSlider1, 1, audio.fEffectVal);
  slider2 = makeSlider(holderSlider2, 2, audio.fMusicVal);
}

void SetupLayer::onAddToScene() {
  const auto& m = engine::director().metrics();
  if (rootNode) rootNode->setPosition(m.cx, m.cy);
}

void SetupLayer::onSliderChanged(engine::Node* sender) {
  auto* s = dynamic_cast<engine::Slider*>(sender);
  if (!s) return;
  if (s->getTag() == 1) baseAudio().SetEffectValue(s->getValue());
  else if (s->getTag() == 2) baseAudio().SetAudioValue(s->getValue());
}

bool SetupLayer::onPressBack() {
  if (closed_) return true;
  // Set before any other work, so a repeated press neither saves nor removes a second time.
  closed_ = true;
  auto& audio = baseAudio();
  audio.playSound("audio_menu");
  audio.SaveEffectValue();
  audio.SaveAudioValue();
  auto keep = shared_from_this();
  SceneManager* scenes = SceneManager::current();
  // The name may be registered to another instance by now. Only a match on the view itself is
  // removed by name; otherwise the page removes itself.
  auto registered = scenes ? scenes->popUp(pageName) : nullptr;
  if (registered && registered->view.get() == this) scenes->removePopUp(pageName);
  else if (auto own = page.lock()) own->removePage();
  return true;
}
