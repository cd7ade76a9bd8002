// SPDX-License-Identifier: MIT
// The page's files, each compressed with gzip as a web server or an archive sends it, come to
// at most 1 MB together: the page is meant for slow lines and small machines.
//   node page_size.mjs PAGE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const LIMIT = 1000000;
const folder = process.argv[2];
const files = fs.readdirSync(folder).filter((name) => fs.statSync(path.join(folder, name)).isFile());
if (!files.includes('index.html') || !files.includes('worker.js')) {
  console.log(`${folder} holds no built page`);
  process.exit(1);
}
let total = 0;
for (const name of files) {
  const size = zlib.gzipSync(fs.readFileSync(path.join(folder, name)), {level: 9}).length;
  console.log(`${name}: ${size} bytes compressed`);
  total += size;
}
console.log(`the page: ${total} bytes compressed, at most ${LIMIT}`);
process.exit(total <= LIMIT ? 0 : 1);
