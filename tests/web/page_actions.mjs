// SPDX-License-Identifier: MIT
// What the page's browser test does on the page as a user would: serve its folder, give it a
// data file, press Fit and download what it offers.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

// A static server of the page's folder on a free port of this machine.
export function serve(folder) {
  const types = {'.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript'};
  const server = http.createServer((request, response) => {
    const name = path.join(folder, path.normalize(decodeURIComponent(request.url.split('?')[0])));
    const file = name.endsWith(path.sep) ? path.join(name, 'index.html') : name;
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Gives the page a data file the way a user does: dropped on the box, picked with the file
// control, or pasted into the text box.
export async function give_data(page, data_file, way) {
  const name = path.basename(data_file);
  const bytes = fs.readFileSync(data_file);
  if (way === 'pick') {
    const input = await page.$('#data-file');
    // The same file picked again is a change only after the control was cleared.
    await input.evaluate((control) => {
      control.value = '';
    });
    await input.uploadFile(data_file);
  } else if (way === 'paste') {
    await page.$eval('#data-text', (box, text) => {
      box.value = text;
    }, bytes.toString('utf8'));
    return;
  } else {
    await page.evaluate((file_name, base64) => {
      const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], file_name));
      const zone = document.getElementById('drop-zone');
      zone.dispatchEvent(new DragEvent('dragover', {dataTransfer: transfer, bubbles: true}));
      zone.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
    }, name, bytes.toString('base64'));
  }
  await page.waitForFunction((file_name) =>
    document.getElementById('status').textContent.includes(file_name), {}, name);
}

// Every file the page offers, by name, downloaded as a user downloads it: a click on its
// link, one after another (a browser asks before a page downloads several files at once).
async function download_all(page, folder) {
  fs.mkdirSync(folder, {recursive: true});
  const session = await page.browser().target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
      {behavior: 'allow', downloadPath: folder, eventsEnabled: true});
  const names = new Map();  // each download's name, by its guid
  const states = new Map();  // each name's download state
  session.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
  session.on('Browser.downloadProgress', (event) => {
    if (names.has(event.guid)) states.set(names.get(event.guid), event.state);
  });
  const files = {};
  const missing = [];
  for (const link of await page.$$('#downloads a')) {
    const name = await link.evaluate((each) => each.download);
    // A browser holds back a page's second download until the user acts again, and may
    // count two clicks close together as one act: a download that never began is clicked
    // again, a few times at most.
    for (let click = 0; click < 3 && !states.has(name); ++click) {
      await link.click();
      for (let i = 0; i < 80 && !states.has(name); ++i) await new Promise((wake) => setTimeout(wake, 25));
    }
    for (let i = 0; i < 400 && !['completed', 'canceled'].includes(states.get(name)); ++i) {
      await new Promise((wake) => setTimeout(wake, 25));
    }
    if (states.get(name) === 'completed') {
      files[name] = fs.readFileSync(path.join(folder, name));
    } else {
      missing.push(name);
    }
  }
  await session.detach();
  return {files, missing};
}

// What the page shows and offers after a fit, its downloads saved in folder: their bytes and
// the names of any that never finished, the table's cells, the messages, the picture's
// title and description, and how long the fit took.
export async function fit_on_page(page, powers, picture, columns, folder) {
  await page.$eval('#range-every', (radio) => {
    radio.checked = true;
  });
  if (powers) {
    await page.select('#power-low', String(powers[0]));
    await page.select('#power-high', String(powers[1]));
  }
  for (const [id, text] of [['#title-text', picture.title], ['#xlabel-text', picture.xlabel],
    ['#ylabel-text', picture.ylabel], ['#data-columns', columns], ['#band', picture.band],
    ['#level', picture.level || '95'], ['#size-text', picture.size],
    ['#font-size-text', picture.font_size]]) {
    await page.$eval(id, (box, value) => {
      box.value = value;
    }, text || '');
  }
  for (const [id, on] of [['#log-x', picture.log_x], ['#log-y', picture.log_y],
    ['#linear', picture.linear], ['#view-least-squares', picture.view === 'least-squares'],
    ['#compact', picture.compact]]) {
    await page.$eval(id, (box, value) => {
      box.checked = value;
    }, Boolean(on));
  }
  const started = Date.now();
  await page.click('#fit-button');
  await page.waitForFunction(() =>
    document.getElementById('status').textContent.startsWith('Done'), {timeout: 60000});
  const took = Date.now() - started;
  const {files: downloads, missing} = await download_all(page, folder);
  const shown = await page.evaluate(() => {
    const rows = [...document.querySelectorAll('#ranges tr')].map((row) =>
      [...row.cells].map((cell) => cell.textContent));
    const svg = document.querySelector('#picture svg');
    return {
      rows,
      messages: document.getElementById('messages').textContent,
      figures: document.getElementById('figures').textContent,
      report: document.getElementById('report').textContent,
      title: svg ? svg.querySelector('title').textContent : null,
      desc: svg ? svg.querySelector('desc').textContent : null,
    };
  });
  return {...shown, downloads, missing, took};
}
