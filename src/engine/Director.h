#pragma once
// The director owns the back end (a window or a headless surface), the
// running scene and the frame loop. Each frame:
//   1. input events are read (window back end),
//   2. the global scheduler advances by the frame's dt,
//   3. every running node's actions step by dt,
//   4. a scene asked for by replaceScene takes over (old: exit, cleanup;
//      new: enter, entry finished; or the slide-in transition starts),
//   5. the scene is drawn and shown, unless it would look exactly as the
//      frame already shown (then nothing is drawn or presented).
// Back ends: a window draws through an accelerated SDL renderer (vsync when
// the display offers it), or the software one where no accelerated driver
// exists or the accelerated one is a software rasteriser (Mesa's llvmpipe);
// a headless run draws into an off-screen surface with the software
// renderer. Pixel reads and screenshots always come from a software drawing,
// so their pixels are exact in both.
// Design space: the design size (1920 x 1080), shown whole and centred: as
// large as the window allows, with bands at the top and bottom or at the
// sides when the window has another shape; world coordinates have their
// origin at the design's bottom left.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Types.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Renderer;

struct RunOptions {
  bool headless = false;
  int frames = 0;               // stop after this many frames; 0 = until end()
  std::string screenshotPath;   // save the last frame here (PNG) when set
  int width = 1280;             // window / surface size in pixels
  int height = 720;
  std::string title = "ddz";
  bool vsync = true;            // a window waits for the display where it can
  // > 0: every frame advances by this. Otherwise a headless run with a
  // frame count steps 1/60 s a frame as fast as it can; every other run
  // follows the wall clock.
  double fixedDt = 0;
  // A headless run with a frame count keeps to the wall clock as well: a
  // client waiting on servers must not let its timers run ahead of them.
  bool wallClock = false;
};

// The display metrics of the design space.
struct DisplayMetrics {
  Size size;            // design width x design height
  float width = 0, height = 0;
  float cx = 0, cy = 0;                                // centre
  float c_left = 0, c_right = 0, c_top = 0, c_bottom = 0;  // centred edges: -w/2, w/2, h/2, -h/2
  float left = 0, right = 0, top = 0, bottom = 0;      // edges: 0, w, h, 0
  Size sizeInPixels;
};

enum class TransitionKind { None, SlideInFromLeft, SlideInFromRight };

class Director {
 public:
  static Director& instance();

  // ---- Back end -------------------------------------------------------------
  // Opens the back end (a second call replaces it). False when the window
  // cannot be made (logged); the headless back end always opens.
  bool init(const RunOptions& options);
  bool isInitialized() const { return sdl_ != nullptr; }
  bool isHeadless() const { return headless_; }
  // Whether the window draws through an accelerated renderer, and its name.
  bool isAccelerated() const { return accelerated_; }
  const std::string& rendererName() const { return rendererName_; }
  // The window (null headless).
  SDL_Window* window() const { return window_; }
  // Ends everything: scenes (exit, cleanup), listeners, caches, back end;
  // the design size and clear colour return to their defaults.
  void shutdown();

  // ---- Design size ----------------------------------------------------------
  // Base size of the design, shown whole and centred in the window (scaled
  // to fit, bands where the shapes differ). Default 1920 x 1080.
  void setDesignBaseSize(float baseWidth, float baseHeight);
  const DisplayMetrics& metrics() const { return metrics_; }
  Size getVisibleSize() const { return metrics_.size; }
  Size getWinSize() const { return metrics_.size; }
  Vec2 getVisibleOrigin() const { return {0, 0}; }
  Size getFrameSize() const { return metrics_.sizeInPixels; }
  float designScale() const;  // pixels per design unit
  // Window pixels (top-left origin) to world, and back.
  Vec2 screenToWorld(Vec2 screen) const;
  Vec2 worldToScreen(Vec2 world) const;
  Vec2 convertToGL(Vec2 screen) const { return screenToWorld(screen); }
  Vec2 convertToUI(Vec2 world) const { return worldToScreen(world); }

  // ---- Scenes ---------------------------------------------------------------
  // Starts the first scene (enter, entry finished at once).
  void runWithScene(ScenePtr scene);
  // Replaces the running scene at the start of the next frame's drawing (or
  // starts it when none runs). With a slide-in, the new scene slides over the
  // old one from the left or right edge during `seconds`; the new scene
  // enters at the start and finishes its entry at the end, when the old one
  // exits and is cleaned up.
  void replaceScene(ScenePtr scene, TransitionKind kind = TransitionKind::None, double seconds = 0.3);
  ScenePtr getRunningScene() const { return running_; }
  ScenePtr getNextScene() const { return next_; }
  bool isInTransition() const { return transition_ != nullptr; }

  // ---- Frame loop -----------------------------------------------------------
  // Runs frames until end(), a signal's request or until options.frames have
  // run, then saves the screenshot when asked. Opens the back end when not
  // yet open. Returns the exit code (0; 1 when the back end or the
  // screenshot failed). Between frames the loop sleeps until the next frame
  // is due: at the frame rate while something moves or frames are counted,
  // else until the next timer or input event.
  int runMainLoop(const RunOptions& options);
  // Safe inside a signal handler: the running loop (or the next one) ends
  // after its current frame.
  static void requestEndFromSignal();
  static bool endRequestedBySignal();
  static void clearSignalRequest();  // tests
  // Seconds the loop may sleep before the next frame: 0 while a scene
  // change is under way or an action changes something every frame, else
  // the time until the next action changes something (an animation's next
  // picture, the end of a delay) or the next timer, whichever comes first
  // (infinity when neither is due).
  double idleSeconds() const;
  // One frame of dt seconds (tests step time by hand with it).
  void stepFrame(double dt);
  // Several frames of dt each.
  void stepFrames(int count, double dt);
  // Asks the loop to stop after the current frame.
  void end() { endRequested_ = true; }
  bool endRequested() const { return endRequested_; }
  uint64_t frameCount() const { return frames_; }
  // Frames that were drawn (the others looked the same as the one before).
  uint64_t drawnFrameCount() const { return drawnFrames_; }
  bool lastFrameDrawn() const { return lastDrawn_; }
  // Draws the running scene without advancing time, even when unchanged.
  void render();
  // The next frame is drawn even when it looks the same (window exposed).
  void setNeedsRedraw();
  // The headless frame (32-bit ARGB); null in a window and before init.
  SDL_Surface* frameSurface() const { return frame_; }
  Color4B pixelAt(int x, int y) const;  // frame pixels, top-left origin
  // Colour of a world point in the last frame.
  Color4B pixelAtWorld(Vec2 world) const;
  bool saveScreenshot(const std::string& path) const;
  void setClearColor(Color4B c) { clearColor_ = c; }
  Renderer* renderer() const { return renderer_.get(); }

  // Called when the window's pixel size changes (after the metrics change).
  std::function<void()> onResize;
  // Called when the window goes to the background (false) or comes back (true).
  std::function<void(bool foreground)> onForeground;
  // Called when the window is asked to close; default: end().
  std::function<void()> onQuit;
  // Called by the frame loop as it goes to sleep, with the seconds it means
  // to sleep (infinity: until input); tests act on it instead of waiting.
  std::function<void(double seconds)> onSleep;

 private:
  Director();
  ~Director();
  void updateMetrics(int pixelW, int pixelH);
  void pollEvents();
  void present();
  void swapToNextScene();
  void finishTransition();
  void advanceTransition(double dt);
  void destroyBackend();
  void createFrame(int w, int h);
  bool createWindowRenderer(bool vsync);
  void makeRenderer(int w, int h);
  // Draws the scene when it changed (or when forced); true when drawn.
  bool drawFrame(bool force);
  void visitScene(Renderer& r);
  // The scene drawn by the software renderer (window back end), made again
  // only when frames have run since.
  SDL_Surface* capture() const;
  // Sleeps up to `seconds`, waking early for input or a signal's request.
  void waitForWork(double seconds);

  struct Transition;
  SDL_Window* window_ = nullptr;
  SDL_Surface* frame_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool headless_ = true;
  bool sdlVideo_ = false;
  bool accelerated_ = false;
  bool vsync_ = false;
  std::string rendererName_;
  double fixedDt_ = 0;
  mutable SDL_Surface* capture_ = nullptr;
  mutable uint64_t captureFrame_ = ~uint64_t(0);

  float baseWidth_ = 1920, baseHeight_ = 1080;
  DisplayMetrics metrics_;
  float scale_ = 1;  // pixels per design unit
  Vec2 offset_;      // pixels from the target's left and bottom edges to the design's
  Color4B clearColor_ = Color4B(0, 0, 0, 255);

  ScenePtr running_;
  ScenePtr next_;
  TransitionKind nextKind_ = TransitionKind::None;
  double nextSeconds_ = 0;
  std::unique_ptr<Transition> transition_;

  bool endRequested_ = false;
  bool mouseDown_ = false;
  uint64_t frames_ = 0;
  uint64_t drawnFrames_ = 0;
  bool lastDrawn_ = false;
  // The headless frame holds a whole drawing of the kept frame (not one
  // drawn again only in part since).
  mutable bool frameExact_ = false;
  // The areas drawn again by the last frame drawn in part (empty: whole).
  std::vector<Rect> drawnAreas_;
};

inline Director& director() { return Director::instance(); }

}  // namespace engine
