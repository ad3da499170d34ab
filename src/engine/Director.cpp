#include "engine/Director.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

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

Director& Director::instance() {
  static Director* d = new Director;  // lives to the end (nodes may outlive statics)
  return *d;
}

Director::Director() { updateMetrics(1920, 1080); }
Director::~Director() = default;

RunOptions RunOptions::fromArgs(int argc, const char* const* argv) {
  RunOptions o;
  auto number = [](const std::string& text, int& out) {
    try {
      size_t used = 0;
      int v = std::stoi(text, &used);
      if (used != text.size() || v < 0) return false;
      out = v;
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i] ? argv[i] : "";
    bool hasValue = i + 1 < argc && argv[i + 1];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames" && hasValue) {
      if (!number(argv[++i], o.frames)) platform::logError(std::string("--frames: not a frame count: ") + argv[i]);
    } else if (a == "--screenshot" && hasValue) {
      o.screenshotPath = argv[++i];
    } else if (a == "--size" && hasValue) {
      std::string v = argv[++i];
      size_t x = v.find('x');
      int w = 0, h = 0;
      if (x != std::string::npos && number(v.substr(0, x), w) && number(v.substr(x + 1), h) && w > 0 && h > 0) {
        o.width = w;
        o.height = h;
      } else {
        platform::logError("--size: expected WIDTHxHEIGHT, got " + v);
      }
    }
  }
  // Headless runs default to the design size, one pixel a unit.
  bool sized = false;
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::string(argv[i]) == "--size") sized = true;
  if (o.headless && !sized) {
    o.width = 1920;
    o.height = 1080;
  }
  return o;
}

// ---- Back end -------------------------------------------------------------------------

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
  updateMetrics(w, h);
  renderer_ = std::make_unique<Renderer>(sdl_, frame_, Renderer::designToPixel(baseWidth_, w, h));
}

void Director::destroyBackend() {
  renderer_.reset();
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
}

bool Director::init(const RunOptions& options) {
  destroyBackend();
  headless_ = options.headless;
  fixedDt_ = options.fixedDt > 0 ? options.fixedDt : (headless_ ? 1.0 / 60.0 : 0);
  if (!TTF_WasInit()) TTF_Init();
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  int w = std::max(1, options.width), h = std::max(1, options.height);
  if (!headless_) {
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
    SDL_GetWindowSize(window_, &w, &h);
    SDL_StopTextInput();  // on only while a text field has the focus
  }
  createFrame(w, h);
  if (!sdl_) {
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
  int w = frame_ ? frame_->w : int(metrics_.sizeInPixels.width);
  int h = frame_ ? frame_->h : int(metrics_.sizeInPixels.height);
  updateMetrics(w, h);
  if (sdl_) renderer_ = std::make_unique<Renderer>(sdl_, frame_, Renderer::designToPixel(baseWidth_, w, h));
}

void Director::updateMetrics(int pixelW, int pixelH) {
  float w = baseWidth_;
  float h = pixelW > 0 ? float(pixelH) * baseWidth_ / float(pixelW) : baseHeight_;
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

float Director::designScale() const {
  return baseWidth_ > 0 && metrics_.sizeInPixels.width > 0 ? metrics_.sizeInPixels.width / baseWidth_ : 1;
}

Vec2 Director::screenToWorld(Vec2 screen) const {
  float s = designScale();
  return {screen.x / s, (metrics_.sizeInPixels.height - screen.y) / s};
}

Vec2 Director::worldToScreen(Vec2 world) const {
  float s = designScale();
  return {world.x * s, metrics_.sizeInPixels.height - world.y * s};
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
  render();
  present();
}

void Director::stepFrames(int count, double dt) {
  for (int i = 0; i < count; ++i) stepFrame(dt);
}

void Director::render() {
  if (!renderer_) return;
  renderer_->clear(clearColor_);
  DrawContext root;
  if (transition_) {
    if (transition_->out) transition_->out->visit(*renderer_, root);
    transition_->in->visit(*renderer_, root);
  } else if (running_) {
    running_->visit(*renderer_, root);
  }
  SDL_RenderFlush(sdl_);
}

void Director::present() {
  if (!window_ || !frame_) return;
  SDL_Surface* ws = SDL_GetWindowSurface(window_);
  if (!ws) return;
  SDL_BlitSurface(frame_, nullptr, ws, nullptr);
  SDL_UpdateWindowSurface(window_);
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
            int w = std::max(1, e.window.data1), h = std::max(1, e.window.data2);
            if (frame_ && frame_->w == w && frame_->h == h) break;
            renderer_.reset();
            if (sdl_) {
              Texture::dropRendererCopies(sdl_);
              SDL_DestroyRenderer(sdl_);
              sdl_ = nullptr;
            }
            if (frame_) SDL_FreeSurface(frame_);
            frame_ = nullptr;
            createFrame(w, h);
            if (onResize) onResize();
            break;
          }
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

int Director::runMainLoop(const RunOptions& options) {
  if (!isInitialized() || options.headless != headless_) {
    if (!init(options)) return 1;
  }
  endRequested_ = false;
  int ran = 0;
  auto last = std::chrono::steady_clock::now();
  const double target = 1.0 / 60.0;
  while (!endRequested_) {
    pollEvents();
    auto now = std::chrono::steady_clock::now();
    double measured = std::chrono::duration<double>(now - last).count();
    last = now;
    double dt = fixedDt_ > 0 ? fixedDt_ : std::clamp(measured, 0.0, 0.25);
    stepFrame(dt);
    ++ran;
    if (options.frames > 0 && ran >= options.frames) break;
    if (window_) {
      // Pace a window at about 60 frames a second.
      double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
      if (spent < target) SDL_Delay(Uint32((target - spent) * 1000));
    }
  }
  int rc = 0;
  if (!options.screenshotPath.empty() && !saveScreenshot(options.screenshotPath)) rc = 1;
  return rc;
}

// ---- Frame access ------------------------------------------------------------------------------

Color4B Director::pixelAt(int x, int y) const {
  if (!frame_ || x < 0 || y < 0 || x >= frame_->w || y >= frame_->h) return Color4B(0, 0, 0, 0);
  if (sdl_) SDL_RenderFlush(sdl_);
  Uint32 v = static_cast<const Uint32*>(frame_->pixels)[y * (frame_->pitch / 4) + x];
  Uint8 r, g, b, a;
  SDL_GetRGBA(v, frame_->format, &r, &g, &b, &a);
  return Color4B(r, g, b, a);
}

Color4B Director::pixelAtWorld(Vec2 world) const {
  Vec2 s = worldToScreen(world);
  return pixelAt(int(std::floor(s.x)), int(std::floor(s.y)));
}

bool Director::saveScreenshot(const std::string& path) const {
  if (!frame_) {
    platform::logError("screenshot asked for before the renderer started: " + path);
    return false;
  }
  if (sdl_) SDL_RenderFlush(sdl_);
  bool ok = saveSurface(frame_, path, true);
  if (ok) platform::logInfo("screenshot saved: " + path);
  return ok;
}

}  // namespace engine
