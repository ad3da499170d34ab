#pragma once
// Global helpers that the screens use to build recurring elements of their
// interface with one look: table views, edit boxes, empty-list tips, the
// common message box, frame animations from the animation tables,
// screenshots, dimmed and stretched backgrounds, dialog zoom, a drop-down
// list of icon buttons, small effects, and the host's web view and local
// notifications (on the desktop these log and call back as a host without
// them would).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "platform/Json.h"
#include "qapFW/logic/MediaTables.h"

namespace engine {
class TableView;
class EditBox;
}  // namespace engine

// ---- Table view
struct TabViewHandlers {
  std::function<engine::Size(engine::TableView* view, int idx)> cellSizeForTable;
  std::function<std::shared_ptr<engine::Node>(engine::TableView* view, int idx)> tableCellAtIndex;
  std::function<int(engine::TableView* view)> numberOfCellsInTableView;
  std::function<void(engine::TableView* view)> onTableViewScroll;
};
inline constexpr int kTabViewTag = 101;
// Empties the container, keeps kind and data on it (see tabViewKind /
// tabViewData) and adds a vertical table view of the size, filled from the top.
std::shared_ptr<engine::TableView> createTabView(const std::shared_ptr<engine::Node>& container, engine::Size size,
                                                 const Json& kind, const Json& data, TabViewHandlers handlers);
Json tabViewKind(const engine::Node* container);
Json tabViewData(const engine::Node* container);

// ---- Edit box
using EditBoxHandler = std::function<void(const std::string& event, engine::EditBox* box)>;
std::shared_ptr<engine::EditBox> createEditBox(const std::shared_ptr<engine::Node>& host,
                                               const std::shared_ptr<engine::Scale9Sprite>& background,
                                               EditBoxHandler handler, const Json& options = Json::object());

// ---- Tips and boxes
void ShowNoContentTip(const std::shared_ptr<engine::Node>& container, const std::string& text, float fontSize = 56,
                      float offsetY = 0);
void qapMessageBox(const std::string& text, const std::string& title = "");
void onBlockUIFail();

// ---- Sizes, textures, animations
engine::Size resolutionFixedWidth(const engine::Node* node, float designHeight);
engine::TexturePtr getCCTextureByName(const std::string& path);
engine::AnimationPtr getAnimationWithFrameList(const std::string& name, const std::string& key,
                                               const std::string& folder = "",
                                               const std::optional<std::vector<int>>& frames = std::nullopt);
engine::AnimationPtr getAnimation(const std::string& name, const std::string& folder = "");
engine::AnimationPtr getAnimation2(const std::string& name, const std::string& folder = "");
engine::AnimationPtr createAnimation(int n, const std::vector<std::string>& files);
// A sprite showing the animation's first frame; an empty sprite without one.
std::shared_ptr<engine::Sprite> firstFrameSprite(const engine::AnimationPtr& anim);

// ---- Screenshot and decorations
bool createScreenShotElement(const std::shared_ptr<engine::Node>& node, const std::string& fileName,
                             const std::string& format);
struct ImgOffsets {
  float pxDiff = 0;
  float pyDiff = 0;
};
std::shared_ptr<engine::Sprite> insertImgToBtn(const std::shared_ptr<engine::Node>& button, const std::string& image,
                                               ImgOffsets offsets = {});
// The sprite put on a button by insertImgToBtn (its imgText), or null.
std::shared_ptr<engine::Sprite> imgTextOf(const engine::Node* button);
void insertDeepenBg(const std::shared_ptr<engine::Node>& node, int depth = 425, int order = -5);
void autoScaleBg(const std::shared_ptr<engine::Node>& node);

// ---- Dialog zoom
struct DialogAniOptions {
  std::shared_ptr<engine::Node> node;
  double time = 0.2;
  std::optional<engine::Vec2> pos;
  std::shared_ptr<engine::Node> target;
  float scale = 1;
  std::function<void()> callback;
};
void showDialogAni(const DialogAniOptions& options);
void hideDialogAni(const DialogAniOptions& options);

// ---- Drop-down list
// An item's call gets the control event's name ("touchUpInside") and the button.
using MoreListCall = std::function<void(const std::string& event, engine::ControlButton* button)>;
struct MoreListItem {
  std::string normal, pressed, disabled;
  MoreListCall call;
  std::string name = {};  // the entry button's node name (none when empty)
};
struct MoreListOptions {
  std::vector<MoreListItem> items;
  float scale = 1;
  std::optional<float> x, y;
  std::optional<float> width, height;
  int dir = 0;
};
std::shared_ptr<engine::Scale9Sprite> createMoreList(const MoreListOptions& options);

void reSetControlButtonTitle(engine::ControlButton* button, const Json& title);
// All actions at the same time; the only one of a list of one; null for none.
engine::ActionPtr spawn(const std::vector<engine::ActionPtr>& actions);

// ---- Small effects
engine::ActionPtr createJellyAction(const std::shared_ptr<engine::Node>& node, bool forever, double pause = 2,
                                    float depth = 0.5f, double timeFactor = 1);
void flowerExplosion(const std::shared_ptr<engine::Node>& node);
struct FlowerOptions {
  std::shared_ptr<engine::Node> parent;
  engine::Vec2 pos;
  float angle = 0;
  int color = 0;
  bool explosive = false;
};
void createFlowerAndAction(const FlowerOptions& options);
void flowerAutoRemove(engine::Node* node);

// ---- Web view and notifications
// These go through the host's static bridge (hostBridge()); a host without a
// web view or notifications (the desktop) answers false and the calls log.

// Messages a page sends back are untrusted: only short single texts of valid
// UTF-8 without control characters reach the callback (others are logged and dropped).
inline constexpr size_t kWebViewMessageMax = 4096;
std::optional<std::string> acceptWebViewMessage(const std::string& message);

// What the player reads where a control opens a web page this desktop cannot show.
inline constexpr const char* kNoWebViewTip = "电脑版无法打开网页，请在手机上查看";

// True when the host opened a web view; false (logged) when it has none or
// the local page is missing.
bool openWebview(engine::Vec2 from, engine::Vec2 to, const std::string& url, bool isLocal, const Json& params,
                 std::function<void(const std::string& message)> callback);
void closeWebview();
void sendNotifyByTS(int64_t epoch, const std::string& text1, const std::string& text2);
void sendNotifyByAfter(int64_t seconds, const std::string& text1, const std::string& text2);
void deleteNotifyByTS(int64_t epoch);

// ---- Keyed wait spinners of the application controller
void waitingAni(const std::shared_ptr<engine::Node>& node, const std::string& key);
void stopWaitingAni(const std::string& key);
