#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Brisel::Sdk {

// One tile layer as a grid of global tile ids, indexed [column, row] with row 0 at the bottom.
struct TileLayer {
    // Cells keep all 32 bits of the stored id: the top four are the flip and rotation flags.
    struct Grid {
        int columns = 0;
        int rows = 0;
        std::vector<std::uint32_t> cells;  // column-major: cells[column * rows + row]

        Grid() = default;
        Grid(int columnCount, int rowCount)
            : columns(columnCount),
              rows(rowCount),
              cells(static_cast<std::size_t>(columnCount) * static_cast<std::size_t>(rowCount), 0u) {}

        std::uint32_t& operator()(int column, int row) {
            assert(Contains(column, row));
            return cells[Index(column, row)];
        }
        std::uint32_t operator()(int column, int row) const {
            assert(Contains(column, row));
            return Contains(column, row) ? cells[Index(column, row)] : 0u;
        }
        bool Contains(int column, int row) const { return column >= 0 && column < columns && row >= 0 && row < rows; }

    private:
        std::size_t Index(int column, int row) const {
            return static_cast<std::size_t>(column) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(row);
        }
    };

    int Height = 0;  // rows
    int Width = 0;   // columns
    Grid Data;
};

}  // namespace Brisel::Sdk
