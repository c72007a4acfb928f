# The browser build, configured by scripts/web/build.sh through emcmake with
# the libraries of scripts/web/build-deps.sh on CMAKE_PREFIX_PATH; the page
# itself is backends/web/. The logic throws and catches: exceptions at compile
# and link time. USE_SDL=0 keeps emcc's own old SDL headers off the include path.
# Code is compiled for size and optimised across files at link time, which
# drops what the page never calls.
target_compile_options(bram_project INTERFACE -fwasm-exceptions -sUSE_SDL=0 -Oz -flto)
target_link_options(bram_project INTERFACE -fwasm-exceptions -Oz -flto)
# The screens come from a host build (its generator runs on the host; see
# scripts/web/build.sh): here the name only stands for them.
add_custom_target(screens)
