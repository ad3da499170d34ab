#include "engine/Director.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"

namespace engine {

struct Director::Transition {
  ScenePtr in, out;
  TransitionKind kind = TransitionKind::None;
  double seconds = 0;
  double elapsed = 0;
  float startX = 0;
  bool fresh = true;  // started in this frame: moves from the next one
};

namespace {
volatile std::sig_atomic_t gEndSignal = 0;
constexpr double kSoftwareFrameRate = 30;
}  // namespace

void Director::requestEndFromSignal() { gEndSignal = 1; }
bool Director::endRequestedBySignal() { return gEndSignal != 0; }
void Director::clearSignalRequest() { gEndSignal = 0; }

Director& Director::instance() {
  static Director* d = new Director;  // lives to the end (nodes may outlive statics)
  return *d;
}

Director::Director() { updateMetrics(1920, 1080); }
Director::~Director() = default;

// ---- Back end -------------------------------------------------------------------------

void Director::makeRenderer(int w, int h) {
  updateMetrics(w, h);
  // The design, scaled to fit, centred in the target.
  Transform t;
  t.a = scale_;
  t.d = -scale_;
  t.tx = offset_.x;
  t.ty = float(h) - offset_.y;
  renderer_ = frame_ ? std::make_unique<Renderer>(sdl_, frame_, t) : std::make_unique<Renderer>(sdl_, w, h, t);
  // The off-screen surface and a window drawn by the software renderer keep
  // their pixels between frames, so a frame is drawn again only where it
  // changed; an accelerated window's buffers do not, and the GPU draws
  // whole frames cheaply.
  renderer_->setRetainsPixels(frame_ != nullptr || !accelerated_);
  frameExact_ = false;
}

void Director::createFrame(int w, int h) {
  frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!frame_) {
    platform::logError(std::string("frame surface could not be made: ") + SDL_GetError());
    return;
  }
  SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
  sdl_ = SDL_CreateSoftwareRenderer(frame_);
  if (!sdl_) {
    platform::logError(std::string("renderer could not be made: ") + SDL_GetError());
    SDL_FreeSurface(frame_);
    frame_ = nullptr;
    return;
  }
  rendererName_ = "software";
  makeRenderer(w, h);
}

namespace {
// The GL_RENDERER string of the current OpenGL context ("" without one):
// names the rasteriser behind an OpenGL renderer of SDL.
std::string glRendererString() {
  if (!SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
  return s ? reinterpret_cast<const char*>(s) : "";
}

// Mesa's rasterisers that run on the processor (a machine or VM without a
// GPU). Through them each frame is drawn whole on the CPU, by several
// threads; our software renderer draws again only what changed.
bool isSoftwareRasteriser(std::string gl) {
  std::transform(gl.begin(), gl.end(), gl.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast"})
    if (gl.find(name) != std::string::npos) return true;
  return false;
}
}  // namespace

// The window's renderer: accelerated with vsync where a GPU driver offers it,
// else SDL's software renderer drawing straight into the window surface. An
// accelerated driver that is itself a software rasteriser is given up for the
// software renderer, unless SDL_RENDER_DRIVER names it.
bool Director::createWindowRenderer(bool vsync) {
  accelerated_ = false;
  vsync_ = false;
  // On X11 the window surface goes to the display as it is, the changed
  // parts only; otherwise SDL shows it through a texture of an accelerated
  // renderer, copying and drawing the whole window each frame (an
  // environment setting of SDL_FRAMEBUFFER_ACCELERATION still decides).
  // Other video drivers may have no surface of their own and keep SDL's way.
  const char* video = SDL_GetCurrentVideoDriver();
  if (video && std::string(video) == "x11")
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  std::string why;
  bool rasteriser = false;
  sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (sdl_) {
    SDL_RendererInfo info{};
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
        !(asked && *asked)) {
      std::string gl = glRendererString();
      if (isSoftwareRasteriser(gl)) {
        rasteriser = true;
        why = "the accelerated renderer (" + std::string(info.name ? info.name : "") + ") is a software rasteriser (" +
              gl + ")";
        Texture::dropRendererCopies(sdl_);
        SDL_DestroyRenderer(sdl_);
        sdl_ = nullptr;
      }
    }
  } else {
    why = SDL_GetError();
  }
  if (!sdl_) {
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
      platform::logError(std::string("renderer could not be made: ") + SDL_GetError());
      return false;
    }
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdl_, &info) == 0) {
    rendererName_ = info.name ? info.name : "";
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    vsync_ = accelerated_ && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  // The software renderer (SDL_RENDER_DRIVER may pick it above) only feigns
  // vsync, and only for whole frames; the frame loop keeps its pace instead.
  if (!accelerated_) SDL_RenderSetVSync(sdl_, 0);
  // SDL_RENDER_DRIVER may also name the software renderer.
  if (!accelerated_ && rasteriser)
    platform::logNotice(why + "; drawing with the software renderer");
  else if (!accelerated_)
    platform::logNotice("no accelerated renderer (" + (why.empty() ? "SDL chose " + rendererName_ : why) +
                        "); drawing with the software renderer");
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  makeRenderer(std::max(1, w), std::max(1, h));
  return true;
}

void Director::destroyBackend() {
  renderer_.reset();
  if (capture_) {
    SDL_FreeSurface(capture_);
    capture_ = nullptr;
  }
  captureFrame_ = ~uint64_t(0);
  if (sdl_) {
    Texture::dropRendererCopies(sdl_);
    SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
  }
  if (frame_) {
    SDL_FreeSurface(frame_);
    frame_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  accelerated_ = false;
  vsync_ = false;
  rendererName_.clear();
}

bool Director::init(const RunOptions& options) {
  destroyBackend();
  headless_ = options.headless;
  fixedDt_ = options.fixedDt;
  if (!TTF_WasInit()) TTF_Init();
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  int w = std::max(1, options.width), h = std::max(1, options.height);
  if (headless_) {
    createFrame(w, h);
    if (!sdl_) {
      destroyBackend();
      return false;
    }
    return true;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    platform::logError(std::string("video could not start: ") + SDL_GetError());
    return false;
  }
  sdlVideo_ = true;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE);
  if (!window_) {
    platform::logError(std::string("window could not be made: ") + SDL_GetError());
    return false;
  }
  SDL_StopTextInput();  // on only while a text field has the focus
  if (!createWindowRenderer(options.vsync)) {
    destroyBackend();
    return false;
  }
  return true;
}

void Director::shutdown() {
  if (transition_) {
    auto t = std::move(transition_);
    transition_.reset();
    if (t->out && t->out != running_) {
      t->out->onExit();
      t->out->cleanup();
    }
  }
  next_.reset();
  if (running_) {
    auto s = std::move(running_);
    running_.reset();
    if (s->isRunning()) s->onExit();
    s->cleanup();
  }
  EventDispatcher::instance().reset();
  ActionManager::instance().reset();
  AnimationCache::instance().removeAll();
  SpriteFrameCache::instance().removeAll();
  TextureCache::instance().removeAllTextures();
  destroyBackend();
  frames_ = 0;
  drawnFrames_ = 0;
  lastDrawn_ = false;
  endRequested_ = false;
  mouseDown_ = false;
  baseWidth_ = 1920;
  baseHeight_ = 1080;
  clearColor_ = Color4B(0, 0, 0, 255);
  updateMetrics(1920, 1080);
}

// ---- Design size ------------------------------------------------------------------------

void Director::setDesignBaseSize(float baseWidth, float baseHeight) {
  if (baseWidth <= 0 || baseHeight <= 0) return;
  baseWidth_ = baseWidth;
  baseHeight_ = baseHeight;
  int w = renderer_ ? renderer_->pixelWidth() : int(metrics_.sizeInPixels.width);
  int h = renderer_ ? renderer_->pixelHeight() : int(metrics_.sizeInPixels.height);
  if (sdl_)
    makeRenderer(w, h);
  else
    updateMetrics(w, h);
}

void Director::updateMetrics(int pixelW, int pixelH) {
  // The whole design shows, as large as the window allows, centred: a window
  // of another shape gets bands at the top and bottom or at the sides.
  float w = baseWidth_;
  float h = baseHeight_;
  scale_ = 1;
  offset_ = Vec2(0, 0);
  if (pixelW > 0 && pixelH > 0) {
    scale_ = std::min(float(pixelW) / w, float(pixelH) / h);
    // Whole pixels, so that the design's pixels stay exact.
    offset_ = Vec2(std::floor((float(pixelW) - w * scale_) / 2 + 0.5f), std::floor((float(pixelH) - h * scale_) / 2 + 0.5f));
    offset_.x = std::max(0.0f, offset_.x);
    offset_.y = std::max(0.0f, offset_.y);
  }
  DisplayMetrics m;
  m.size = Size(w, h);
  m.width = w;
  m.height = h;
  m.cx = w / 2;
  m.cy = h / 2;
  m.c_left = -w / 2;
  m.c_right = w / 2;
  m.c_top = h / 2;
  m.c_bottom = -h / 2;
  m.left = 0;
  m.right = w;
  m.top = h;
  m.bottom = 0;
  m.sizeInPixels = Size(float(pixelW), float(pixelH));
  metrics_ = m;
}

float Director::designScale() const { return scale_ > 0 ? scale_ : 1; }

Vec2 Director::screenToWorld(Vec2 screen) const {
  float s = designScale();
  return {(screen.x - offset_.x) / s, (metrics_.sizeInPixels.height - offset_.y - screen.y) / s};
}

Vec2 Director::worldToScreen(Vec2 world) const {
  float s = designScale();
  return {offset_.x + world.x * s, metrics_.sizeInPixels.height - offset_.y - world.y * s};
}

// ---- Scenes ------------------------------------------------------------------------------

void Director::runWithScene(ScenePtr scene) {
  if (!scene) return;
  if (running_) {
    replaceScene(std::move(scene));
    return;
  }
  running_ = scene;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(ScenePtr scene, TransitionKind kind, double seconds) {
  if (!scene) return;
  if (!running_ && !transition_) {
    runWithScene(std::move(scene));
    return;
  }
  next_ = std::move(scene);
  nextKind_ = kind;
  nextSeconds_ = seconds;
}

void Director::swapToNextScene() {
  if (!next_) return;
  if (transition_) finishTransition();
  ScenePtr incoming = std::move(next_);
  next_.reset();
  ScenePtr outgoing = running_;
  EventDispatcher::instance().cancelTouch();
  if (nextKind_ == TransitionKind::None || nextSeconds_ <= 0 || !outgoing || outgoing == incoming) {
    if (outgoing && outgoing != incoming) {
      running_.reset();
      if (outgoing->isRunning()) outgoing->onExit();
      outgoing->cleanup();
    }
    running_ = incoming;
    if (!incoming->isRunning()) incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
    return;
  }
  auto t = std::make_unique<Transition>();
  t->in = incoming;
  t->out = outgoing;
  t->kind = nextKind_;
  t->seconds = nextSeconds_;
  t->startX = nextKind_ == TransitionKind::SlideInFromLeft ? -metrics_.width : metrics_.width;
  transition_ = std::move(t);
  running_ = incoming;
  outgoing->onExitTransitionDidStart();
  incoming->setPosition(transition_->startX, 0);
  incoming->onEnter();
}

void Director::advanceTransition(double dt) {
  if (!transition_) return;
  if (transition_->fresh) {
    transition_->fresh = false;
    return;
  }
  transition_->elapsed += dt;
  double p = std::min(1.0, transition_->elapsed / transition_->seconds);
  if (transition_->elapsed >= transition_->seconds - 1e-7) p = 1;
  transition_->in->setPosition(float(transition_->startX * (1 - p)), 0);
  if (p >= 1) finishTransition();
}

void Director::finishTransition() {
  if (!transition_) return;
  auto t = std::move(transition_);
  transition_.reset();
  t->in->setPosition(0, 0);
  if (t->out) {
    if (t->out->isRunning()) t->out->onExit();
    t->out->cleanup();
  }
  t->in->onEnterTransitionDidFinish();
}

// ---- Frame loop ----------------------------------------------------------------------------

void Director::stepFrame(double dt) {
  if (dt < 0) dt = 0;
  ++frames_;
  ActionManager::instance().beginFrame();
  platform::scheduler().advance(dt);
  ActionManager::instance().update(dt);
  swapToNextScene();
  advanceTransition(dt);
  drawFrame(false);
  present();
}

void Director::stepFrames(int count, double dt) {
  for (int i = 0; i < count; ++i) stepFrame(dt);
}

void Director::visitScene(Renderer& r) {
  r.clear(clearColor_);
  DrawContext root;
  if (transition_) {
    if (transition_->out) transition_->out->visit(r, root);
    transition_->in->visit(r, root);
  } else if (running_) {
    running_->visit(r, root);
  }
}

bool Director::drawFrame(bool force) {
  lastDrawn_ = false;
  if (!renderer_) return false;
  // First only note what the frame would draw; an unchanged frame stays as
  // it is on the screen (or in the headless surface).
  renderer_->beginRecording();
  visitScene(*renderer_);
  bool same = renderer_->endRecording();
  if (same && !force) return false;
  // Only the part that changed is drawn again where the target keeps its
  // pixels (a glow turning in a corner costs its corner, not the screen).
  std::vector<Rect>& areas = drawnAreas_;
  const bool inPart = !force && renderer_->changedAreas(areas);
  renderer_->keepRecording();
  bool drawn = true;
  if (inPart) {
    for (const Rect& area : areas) drawn = drawn && renderer_->drawKept(&area);
  } else {
    drawn = renderer_->drawKept();
  }
  frameExact_ = !inPart;
  if (!drawn) {
    visitScene(*renderer_);
    frameExact_ = true;
    areas.clear();
  }
  SDL_RenderFlush(sdl_);
  ++drawnFrames_;
  lastDrawn_ = true;
  return true;
}

void Director::render() { drawFrame(true); }

void Director::setNeedsRedraw() {
  if (renderer_) renderer_->forgetRecording();
}

void Director::present() {
  if (!window_ || !sdl_ || !lastDrawn_) return;
  // The software renderer draws into the window's surface: only the parts
  // drawn again go to the display.
  if (!accelerated_ && !drawnAreas_.empty() && !frameExact_) {
    std::vector<SDL_Rect> rects;
    for (const Rect& a : drawnAreas_)
      rects.push_back(SDL_Rect{int(a.origin.x), int(a.origin.y), int(a.size.width), int(a.size.height)});
    SDL_RenderFlush(sdl_);
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) == 0) return;
  }
  SDL_RenderPresent(sdl_);
}

void Director::pollEvents() {
  if (!window_) return;
  auto& input = EventDispatcher::instance();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        if (onQuit)
          onQuit();
        else
          end();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          mouseDown_ = true;
          input.dispatchTouch(TouchPhase::Began, screenToWorld({float(e.button.x), float(e.button.y)}));
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouseDown_) input.dispatchTouch(TouchPhase::Moved, screenToWorld({float(e.motion.x), float(e.motion.y)}));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          input.dispatchTouch(TouchPhase::Ended, screenToWorld({float(e.button.x), float(e.button.y)}));
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        int sym = e.key.keysym.sym;
        bool systemKey = sym == SDLK_ESCAPE || sym == SDLK_AC_BACK || sym == SDLK_F1 || sym == SDLK_MENU;
        if (e.key.repeat && systemKey) break;  // held back/menu keys count once
        input.dispatchSdlKey(sym, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT:
        input.dispatchTextInput(e.text.text);
        break;
      case SDL_TEXTEDITING:
        input.dispatchTextEditing(e.edit.text, e.edit.start);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The window's renderer follows its window; only the mapping
            // of design units to pixels changes.
            int w = std::max(1, e.window.data1), h = std::max(1, e.window.data2);
            if (sdl_ && (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0)) {
              w = std::max(1, e.window.data1);
              h = std::max(1, e.window.data2);
            }
            if (renderer_ && renderer_->pixelWidth() == w && renderer_->pixelHeight() == h) break;
            if (sdl_) makeRenderer(w, h);
            if (onResize) onResize();
            break;
          }
          case SDL_WINDOWEVENT_EXPOSED:
            setNeedsRedraw();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouseDown_) {
              mouseDown_ = false;
              input.cancelTouch();
            }
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            if (onForeground) onForeground(false);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            if (onForeground) onForeground(true);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
}

double Director::idleSeconds() const {
  if (next_ || transition_) return 0;
  // Running actions set the pace: a frame when the next of them changes
  // something (every frame for a move, at the next picture of an animation,
  // at the end of a delay), or at the next timer when that comes first.
  double quiet = ActionManager::instance().quietFor();
  double timer = platform::scheduler().nextDueTime() - platform::scheduler().now();
  return std::max(0.0, std::min(quiet, timer));
}

void Director::waitForWork(double seconds) {
  using Clock = std::chrono::steady_clock;
  if (!(seconds > 0)) return;
  // Waits come in short slices so that a signal's request, which may reach
  // another thread, ends the wait soon after it arrives.
  constexpr double kSlice = 0.05;
  auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                     std::min(seconds, 3600.0)));
  while (!endRequested_ && !endRequestedBySignal()) {
    double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0) return;
    double slice = std::min(left, kSlice);
    if (window_) {
      if (SDL_WaitEventTimeout(nullptr, std::max(1, int(std::ceil(slice * 1000)))) == 1) return;
    } else {
      std::this_thread::sleep_for(std::chrono::duration<double>(slice));
    }
  }
}

int Director::runMainLoop(const RunOptions& options) {
  using Clock = std::chrono::steady_clock;
  if (!isInitialized() || options.headless != headless_) {
    if (!init(options)) return 1;
  }
  endRequested_ = false;
  // A headless run with a frame count steps a fixed 1/60 s as fast as it
  // can (tests, screenshots) unless told to keep to the wall clock; every
  // other run keeps to the wall clock.
  const bool paced = !headless_ || options.frames <= 0 || options.wallClock;
  const double fixedDt = options.fixedDt > 0 ? options.fixedDt : fixedDt_ > 0 ? fixedDt_ : paced ? 0 : 1.0 / 60.0;
  // Counted runs keep 60 frames a second. An open-ended run drawn by the
  // software renderer (headless, or a window without an accelerated
  // driver) shows what moves at 30 a second: each frame is the processor's
  // work there, and 30 keep a turning glow or a sliding card smooth.
  const bool software = headless_ || !accelerated_;
  const double frameTime = options.frames <= 0 && software ? 1.0 / kSoftwareFrameRate : 1.0 / 60.0;
  // The longest step the clock takes at once: what the loop chose to sleep,
  // plus a margin for a slow frame; a longer stall (a stopped process) is
  // not replayed.
  double longest = 0.25;
  int ran = 0;
  auto last = Clock::now();
  while (!endRequested_ && !endRequestedBySignal()) {
    pollEvents();
    if (endRequestedBySignal()) break;
    auto start = Clock::now();
    double measured = std::chrono::duration<double>(start - last).count();
    last = start;
    double dt = fixedDt > 0 ? fixedDt : std::clamp(measured, 0.0, longest);
    stepFrame(dt);
    ++ran;
    if (options.frames > 0 && ran >= options.frames) break;
    if (!paced || endRequested_) continue;
    // With vsync a drawn frame has already waited for the display.
    double spent = std::chrono::duration<double>(Clock::now() - start).count();
    double untilNextFrame = (lastDrawn_ && vsync_) ? 0 : std::max(0.0, frameTime - spent);
    // A counted run keeps the frame rate; an open-ended one idles until work.
    double wait = options.frames > 0 ? untilNextFrame : std::max(untilNextFrame, idleSeconds());
    longest = std::min(wait, 3600.0) + 0.25;
    if (onSleep && wait > 0) onSleep(wait);
    waitForWork(wait);
  }
  if (endRequestedBySignal()) endRequested_ = true;
  int rc = 0;
  if (!options.screenshotPath.empty()) {
    if (drawnFrames_ == 0) render();
    if (!saveScreenshot(options.screenshotPath)) rc = 1;
  }
  return rc;
}

// ---- Frame access ------------------------------------------------------------------------------

SDL_Surface* Director::capture() const {
  if (frame_) {
    // A frame drawn in part may differ from a whole drawing where a scaled
    // image meets the edge of the part (by a sampled pixel): pixel reads and
    // screenshots get the whole drawing.
    if (!frameExact_ && renderer_ && sdl_) {
      if (!renderer_->drawKept()) const_cast<Director*>(this)->visitScene(*renderer_);
      frameExact_ = true;
    }
    if (sdl_) SDL_RenderFlush(sdl_);
    return frame_;
  }
  if (!renderer_) return nullptr;
  if (capture_ && captureFrame_ == drawnFrames_ && capture_->w == renderer_->pixelWidth() &&
      capture_->h == renderer_->pixelHeight())
    return capture_;
  if (capture_) SDL_FreeSurface(capture_);
  capture_ = SDL_CreateRGBSurfaceWithFormat(0, renderer_->pixelWidth(), renderer_->pixelHeight(), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  if (!capture_) return nullptr;
  SDL_SetSurfaceBlendMode(capture_, SDL_BLENDMODE_NONE);
  SDL_Renderer* soft = SDL_CreateSoftwareRenderer(capture_);
  if (!soft) {
    SDL_FreeSurface(capture_);
    capture_ = nullptr;
    return nullptr;
  }
  {
    Renderer r(soft, capture_, renderer_->worldToPixel());
    const_cast<Director*>(this)->visitScene(r);
    SDL_RenderFlush(soft);
  }
  Texture::dropRendererCopies(soft);
  SDL_DestroyRenderer(soft);
  captureFrame_ = drawnFrames_;
  return capture_;
}

Color4B Director::pixelAt(int x, int y) const {
  SDL_Surface* f = capture();
  if (!f || x < 0 || y < 0 || x >= f->w || y >= f->h) return Color4B(0, 0, 0, 0);
  Uint32 v = static_cast<const Uint32*>(f->pixels)[y * (f->pitch / 4) + x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, f->format, &r, &g, &b, &a);
  return Color4B(r, g, b, a);
}

Color4B Director::pixelAtWorld(Vec2 world) const {
  Vec2 s = worldToScreen(world);
  return pixelAt(int(std::floor(s.x)), int(std::floor(s.y)));
}

bool Director::saveScreenshot(const std::string& path) const {
  SDL_Surface* f = renderer_ ? capture() : nullptr;
  if (!f) {
    platform::logError("screenshot asked for before the renderer started: " + path);
    return false;
  }
  bool ok = saveSurface(f, path, true);
  if (ok) platform::logNotice("screenshot saved: " + path);
  return ok;
}

}  // namespace engine
