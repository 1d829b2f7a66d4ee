// Waits for a top-level window with a given title to be mapped on the X display and prints the
// wall-clock time (nanoseconds since the epoch) at which the X server told it so. One process
// listening to the server's events, where a look every few milliseconds would start a process
// each time and load the very machine whose start-up it measures.
//
//   bench_espera_janela <title> <timeout in seconds>
//
// Prints "pronto" once it listens, then the time; exit status 1 when the time runs out.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>

namespace {

std::string propriedade(xcb_connection_t *x, xcb_window_t janela, xcb_atom_t nome, xcb_atom_t tipo)
{
    const xcb_get_property_cookie_t c = xcb_get_property(x, 0, janela, nome, tipo, 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(xcb_get_property_reply(x, c, nullptr), &std::free);
    if (!r)
        return {};
    return std::string(static_cast<const char *>(xcb_get_property_value(r.get())),
                       static_cast<size_t>(xcb_get_property_value_length(r.get())));
}

xcb_atom_t atomo(xcb_connection_t *x, const char *nome)
{
    const xcb_intern_atom_cookie_t c = xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(nome)), nome);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(xcb_intern_atom_reply(x, c, nullptr), &std::free);
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_espera_janela <title> <timeout in seconds>\n");
        return 2;
    }
    const std::string titulo = argv[1];
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const xcb_screen_t *tela = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, tela->root, XCB_CW_EVENT_MASK, &mascara);
    const xcb_atom_t nomeNet = atomo(x, "_NET_WM_NAME"), utf8 = atomo(x, "UTF8_STRING");
    xcb_flush(x);
    std::printf("pronto\n");
    std::fflush(stdout);

    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(x)) {
            const bool mapeada = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t janela = mapeada ? reinterpret_cast<xcb_map_notify_event_t *>(e)->window : 0;
            std::free(e);
            if (!mapeada)
                continue;
            const auto visto = std::chrono::system_clock::now();
            if (propriedade(x, janela, nomeNet, utf8) == titulo ||
                propriedade(x, janela, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == titulo) {
                std::printf("%lld\n", static_cast<long long>(
                                          std::chrono::duration_cast<std::chrono::nanoseconds>(visto.time_since_epoch()).count()));
                std::fflush(stdout);
                xcb_disconnect(x);
                return 0;
            }
        }
        if (xcb_connection_has_error(x))
            return 2;
        const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
        if (resta.count() <= 0)
            return 1;
        poll(&fd, 1, static_cast<int>(resta.count()));
    }
}
