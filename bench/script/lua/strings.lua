-- String building: formatting numbers, joining, lengths and comparisons.
local format = string.format
local total, rising = 0, 0
local previous = ""
for i = 0, 999999 do
  local line = "key=" .. format("%d", (i % 100003) * 7919 % 100003) .. ";value=" .. format("%x", i)
  total = total + #line
  if line > previous then rising = rising + 1 end
  previous = line
end
io.write(string.format("length %d rising %d last %s\n", total, rising, previous))
