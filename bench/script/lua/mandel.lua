-- Double arithmetic: points of the Mandelbrot set on a grid.
local function mandel(size, limit)
  local inside = 0
  for y = 0, size - 1 do
    local ci = 2.0 * y / size - 1.0
    for x = 0, size - 1 do
      local cr = 2.0 * x / size - 1.5
      local zr, zi = 0.0, 0.0
      local k = 0
      while k < limit do
        local t = zr * zr - zi * zi + cr
        zi = 2.0 * zr * zi + ci
        zr = t
        if zr * zr + zi * zi > 4.0 then break end
        k = k + 1
      end
      if k == limit then inside = inside + 1 end
    end
  end
  return inside
end

io.write(string.format("inside %d\n", mandel(480, 200)))
