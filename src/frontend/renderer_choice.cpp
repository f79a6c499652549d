#include "frontend/renderer_choice.hpp"

#include <SDL2/SDL_opengl.h>
#include <SDL2/SDL_syswm.h>

#include <cstdlib>
#include <optional>

namespace mf::frontend {

namespace {

// GL_RENDERER of the context the OpenGL renderer just made current; "" for a renderer of
// another kind or when the driver does not say.
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
  if (std::string_view(info.name).rfind("opengl", 0) != 0) return "";
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return "";
  const GLubyte* name = getString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Whether the window's X server offers direct rendering (DRI3 or DRI2): without it Mesa can
// only rasterise on the CPU, which is known without making an OpenGL context (under Xvfb that
// costs a first frame 100 ms). nullopt off X or when the server cannot be asked.
std::optional<bool> XServerRendersDirectly(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return std::nullopt;
  void* x11 = SDL_LoadObject("libX11.so.6");  // SDL holds it already: this only finds it
  if (!x11) return std::nullopt;
  using QueryExtension = Bool (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
  std::optional<bool> direct;
  if (query) {
    int opcode = 0, event = 0, error = 0;
    direct = query(wm.info.x11.display, "DRI3", &opcode, &event, &error) ||
             query(wm.info.x11.display, "DRI2", &opcode, &event, &error);
  }
  SDL_UnloadObject(x11);
  return direct;
#else
  (void)window;
  return std::nullopt;
#endif
}

std::string NameOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (glRenderer.find(cpu) != std::string_view::npos) return true;
  }
  return false;
}

ChosenRenderer OpenRenderer(SDL_Window* window, const std::string& wanted) {
  ChosenRenderer out;
  std::string because;
  if (wanted == "auto") {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::string_view(forced) != "0") {
      because = "LIBGL_ALWAYS_SOFTWARE makes OpenGL draw on the CPU";
    } else if (XServerRendersDirectly(window) == false) {
      because = "the X server offers no direct rendering, so OpenGL would draw on the CPU";
    }
  }
  if (wanted != "software" && because.empty()) {
    out.renderer.reset(SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
    if (!out.renderer) {
      because = std::string("no accelerated renderer: ") + SDL_GetError();
    } else if (const std::string gl = GlRendererName(out.renderer.get());
               wanted == "auto" && IsSoftwareRasteriser(gl)) {
      out.renderer.reset();
      because = "the OpenGL driver, " + gl + ", draws on the CPU; --renderer accelerated uses it";
    } else {
      out.why = "Drawing with SDL's " + NameOf(out.renderer.get()) + " renderer" +
                (gl.empty() ? "" : " (" + gl + ")");
      return out;
    }
  } else if (wanted == "software") {
    because = "asked for with --renderer software";
  }
  // The software renderer draws into the window's surface, which SDL by default shows through
  // a texture of an accelerated renderer: OpenGL, the very thing left out. Where that
  // rasterises on the CPU it cost a played frame ten times the drawing itself, and its context
  // the first frame 40 ms; the window system's own image (X's shared memory) is the cheap way
  // to the screen. SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  out.renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (!out.renderer) {
    out.why = SDL_GetError();
    return out;
  }
  out.why = "Drawing with SDL's software renderer (" + because + ")";
  return out;
}

}  // namespace mf::frontend
