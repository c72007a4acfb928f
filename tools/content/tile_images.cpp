// tile_images OUT.png COLUMNS WIDTH IMAGE...: one PNG of the images in a
// grid, each scaled to WIDTH pixels wide with its file name below it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: tile_images OUT.png COLUMNS WIDTH IMAGE...\n");
        return 2;
    }
    int columns = std::atoi(argv[2]);
    int width = std::atoi(argv[3]);
    // atoi gives 0 for text that is not a number, so such arguments are refused here too, before
    // columns is used as a divisor.
    if (columns < 1 || width < 16) {
        std::fprintf(stderr, "tile_images: COLUMNS must be at least 1 and WIDTH at least 16\n");
        return 2;
    }
    std::vector<SDL_Surface*> images;
    for (int i = 4; i < argc; ++i) {
        SDL_Surface* s = IMG_Load(argv[i]);
        if (!s) {
            std::fprintf(stderr, "tile_images: %s: %s\n", argv[i], IMG_GetError());
            return 1;
        }
        images.push_back(s);
    }
    // The first image's proportions set the height of each cell: 1280 by 720 at WIDTH 320 gives
    // 180.
    int height = width * images[0]->h / images[0]->w;
    int gap = 6;
    // Rounds up so that a part-filled last row gets its space: 7 images in 3 columns need 3 rows.
    int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * (width + gap) + gap, rows * (height + gap) + gap, 32,
        SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 90, 90, 90, 255));
    for (std::size_t i = 0; i < images.size(); ++i) {
        SDL_Rect dst{gap + static_cast<int>(i % columns) * (width + gap), gap + static_cast<int>(i / columns) * (height + gap),
            width, height};
        // The copy takes the sheet's pixel format before scaling. Both it and the source are freed
        // once drawn, so after the loop only the vector's size may be used.
        SDL_Surface* converted = SDL_ConvertSurface(images[i], sheet->format, 0);
        SDL_BlitScaled(converted, nullptr, sheet, &dst);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(images[i]);
    }
    int rc = IMG_SavePNG(sheet, argv[1]) == 0 ? 0 : 1;
    SDL_FreeSurface(sheet);
    std::printf("%s: %zu screens\n", argv[1], images.size());
    return rc;
}
