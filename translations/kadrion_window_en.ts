<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru_RU">
<context>
    <name>CameraPicture</name>
    <message>
        <source>Как прочитает распознаватель</source>
        <translation>As the recognizer reads it</translation>
    </message>
    <message>
        <source>Без смаза</source>
        <translation>Without blur</translation>
    </message>
    <message>
        <source>символ %1 пикс</source>
        <translation>character %1 px</translation>
    </message>
    <message>
        <source>номер %1 пикс</source>
        <translation>plate %1 px</translation>
    </message>
</context>
<context>
    <name>DialogTemplates</name>
    <message>
        <source>Lumvero Кадрион, версия %1</source>
        <translation>Lumvero Kadrion, version %1</translation>
    </message>
    <message>
        <source>D опт - оптимальная ширина поля зрения для распознавания (м)</source>
        <translation>D opt - best field of view width for recognition (m)</translation>
    </message>
    <message>
        <source>Камера:</source>
        <translation>Camera:</translation>
    </message>
    <message>
        <source>Аналог</source>
        <translation>Analogue</translation>
    </message>
    <message>
        <source>Задаваемые параметры</source>
        <translation>Input parameters</translation>
    </message>
    <message>
        <source>H - высота установки камеры на опоре (м)</source>
        <translation>H - camera height on the pole (m)</translation>
    </message>
    <message>
        <source>L - расстояние от опоры до номера (м)</source>
        <translation>L - distance from the pole to the plate (m)</translation>
    </message>
    <message>
        <source>h - расстояние от оси движения номера до опоры (м)</source>
        <translation>h - offset of the plate&apos;s path from the pole (m)</translation>
    </message>
    <message>
        <source>B - ширина полосы дороги (м)</source>
        <translation>B - lane width (m)</translation>
    </message>
    <message>
        <source>V - скорость машины (км/ч)</source>
        <translation>V - vehicle speed (km/h)</translation>
    </message>
    <message>
        <source>N - количество кадров регистрации</source>
        <translation>N - number of frames to capture</translation>
    </message>
    <message>
        <source>Матрица:</source>
        <translation>Sensor:</translation>
    </message>
    <message>
        <source>Разрешение:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>Увеличенная зона распознавания</source>
        <translation>Larger recognition zone</translation>
    </message>
    <message>
        <source>Оптимизация для Fo =</source>
        <translation>Optimise for Fo =</translation>
    </message>
    <message>
        <source>мм</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>1 - 2 м.</source>
        <translation>1 - 2 m</translation>
    </message>
    <message>
        <source>1 - 3 м.</source>
        <translation>1 - 3 m</translation>
    </message>
    <message>
        <source>2 - 3 м.</source>
        <translation>2 - 3 m</translation>
    </message>
    <message>
        <source>1 - 2 - 3 м.</source>
        <translation>1 - 2 - 3 m</translation>
    </message>
    <message>
        <source>Тальвира тип 3</source>
        <translation>Talvira type 3</translation>
    </message>
    <message>
        <source>Рисунок</source>
        <translation>Sketch</translation>
    </message>
    <message>
        <source>Изображение с камеры</source>
        <translation>Camera image</translation>
    </message>
    <message>
        <source>Машина</source>
        <translation>Car</translation>
    </message>
    <message>
        <source>Путь распознавания</source>
        <translation>Recognition path</translation>
    </message>
    <message>
        <source>Дополнительная информация</source>
        <translation>More information</translation>
    </message>
    <message>
        <source>Камера слева от машины</source>
        <translation>Camera left of the car</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Распечатать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Lumvero Кадрион</source>
        <translation>Lumvero Kadrion</translation>
    </message>
    <message>
        <source>О программе Lumvero Кадрион</source>
        <translation>About Lumvero Kadrion</translation>
    </message>
</context>
<context>
    <name>FeasibilityMap</name>
    <message>
        <source>Карта строится...</source>
        <translation>Building the map...</translation>
    </message>
    <message>
        <source>L, м - расстояние от опоры до номера</source>
        <translation>L, m - distance from the pole to the plate</translation>
    </message>
    <message>
        <source>H, м - высота камеры</source>
        <translation>H, m - camera height</translation>
    </message>
    <message>
        <source>текущие H, L</source>
        <translation>current H, L</translation>
    </message>
    <message>
        <source>Объектив %1</source>
        <translation>Lens %1</translation>
    </message>
    <message>
        <source>Объектив Fo = %1 мм</source>
        <translation>Lens Fo = %1 mm</translation>
    </message>
    <message>
        <source>Объектив по расчёту в каждой клетке</source>
        <translation>Lens as calculated in each cell</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>расчётная</source>
        <translation>calculated</translation>
    </message>
    <message>
        <source>%1; выдержка %2; %3 кадр/с; профиль «%4»</source>
        <translation>%1; shutter %2; %3 fps; profile &quot;%4&quot;</translation>
    </message>
    <message>
        <source>H = %1 м, L = %2 м</source>
        <translation>H = %1 m, L = %2 m</translation>
    </message>
    <message>
        <source>F = %1 мм</source>
        <translation>F = %1 mm</translation>
    </message>
    <message>
        <source>Читаемый участок %1 м: %2</source>
        <translation>Readable stretch %1 m: %2</translation>
    </message>
    <message>
        <source>Читаемого участка нет</source>
        <translation>No readable stretch</translation>
    </message>
    <message>
        <source>: %1 %2%3 (не менее %4%3)</source>
        <translation>: %1 %2%3 (at least %4%3)</translation>
    </message>
    <message>
        <source>: %1 %2%3 (не более %4%3)</source>
        <translation>: %1 %2%3 (at most %4%3)</translation>
    </message>
    <message>
        <source>Карта выполнимости</source>
        <translation>Feasibility map</translation>
    </message>
    <message>
        <source>Карта не построена: расчёт прерван.</source>
        <translation>No map: the calculation was stopped.</translation>
    </message>
    <message>
        <source>Карта не построена: %1.</source>
        <translation>No map: %1.</translation>
    </message>
    <message>
        <source>Карта не построена: не хватило памяти.</source>
        <translation>No map: out of memory.</translation>
    </message>
    <message>
        <source>Карта не построена: ошибка расчёта (%1).</source>
        <translation>No map: calculation error (%1).</translation>
    </message>
    <message>
        <source>Карта не построена: ошибка расчёта.</source>
        <translation>No map: calculation error.</translation>
    </message>
    <message>
        <source>авто</source>
        <translation>auto</translation>
    </message>
    <message numerus="yes">
        <source>%n кадров</source>
        <translation>
            <numerusform>%n frame</numerusform>
            <numerusform>%n frames</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1–%n кадров</source>
        <translation>
            <numerusform>%1–%n frame</numerusform>
            <numerusform>%1–%n frames</numerusform>
        </translation>
    </message>
    <message>
        <source>не читаются</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>читаются: %1</source>
        <translation>read: %1</translation>
    </message>
    <message>
        <source>%1 и больше</source>
        <translation>%1 or more</translation>
    </message>
    <message>
        <source>Номера читаются: %1 (нужно %2)</source>
        <translation>Plates are read: %1 (%2 needed)</translation>
    </message>
    <message>
        <source>Номера не читаются: %1 (нужно %2); на краю участка %3</source>
        <translation>Plates are not read: %1 (%2 needed); at the stretch&apos;s end %3</translation>
    </message>
    <message>
        <source>Номера не читаются: %1</source>
        <translation>Plates are not read: %1</translation>
    </message>
</context>
<context>
    <name>FrontView</name>
    <message>
        <source>(%1 пикс) %2</source>
        <translation>(%1 px) %2</translation>
    </message>
    <message>
        <source>%1 м</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <source>HOMEP</source>
        <translation>PLATE</translation>
    </message>
    <message>
        <source>Dmax = %1 м</source>
        <translation>Dmax = %1 m</translation>
    </message>
    <message>
        <source>Dopt = %1 м</source>
        <translation>Dopt = %1 m</translation>
    </message>
    <message>
        <source>Dmin = %1 м</source>
        <translation>Dmin = %1 m</translation>
    </message>
    <message>
        <source>Зона распознавания</source>
        <translation>Recognition zone</translation>
    </message>
    <message>
        <source>Неверно заданы параметры</source>
        <translation>Invalid parameters</translation>
    </message>
</context>
<context>
    <name>LanesView</name>
    <message>
        <source>полоса %1</source>
        <translation>lane %1</translation>
    </message>
    <message>
        <source>камера</source>
        <translation>camera</translation>
    </message>
    <message>
        <source>%1–%2 м</source>
        <translation>%1–%2 m</translation>
    </message>
    <message>
        <source>кадр</source>
        <translation>frame</translation>
    </message>
    <message>
        <source>закрывает: %1 в полосе %2, %3–%4 м</source>
        <translation>hidden by: %1 in lane %2, %3–%4 m</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Ссылка ведёт к файлу, которого нет</source>
        <translation>The link leads to a file that does not exist</translation>
    </message>
    <message>
        <source>Это канал (FIFO), а не файл</source>
        <translation>This is a pipe (FIFO), not a file</translation>
    </message>
    <message>
        <source>Это сокет, а не файл</source>
        <translation>This is a socket, not a file</translation>
    </message>
    <message>
        <source>Это устройство, а не файл</source>
        <translation>This is a device, not a file</translation>
    </message>
    <message>
        <source>Это не обычный файл</source>
        <translation>This is not a regular file</translation>
    </message>
    <message>
        <source>Не удалось подготовить текст настроек</source>
        <translation>Could not prepare the settings text</translation>
    </message>
    <message>
        <source>Не удалось прочитать текст настроек</source>
        <translation>Could not read the settings text</translation>
    </message>
    <message>
        <source>Файл настроек «%1» не открыт: %2. Взяты значения по умолчанию, настройки не сохраняются.</source>
        <translation>The settings file &quot;%1&quot; was not opened: %2. Default values are used and the settings are not saved.</translation>
    </message>
    <message>
        <source>Настройки не сохранены! Файл «%1» не записан: %2</source>
        <translation>Settings not saved! The file &quot;%1&quot; was not written: %2</translation>
    </message>
</context>
<context>
    <name>SiteDialogs</name>
    <message>
        <source>Площадка Kadrion (*.kadrion)</source>
        <translation>Kadrion site (*.kadrion)</translation>
    </message>
    <message>
        <source>Lumvero Кадрион</source>
        <translation>Lumvero Kadrion</translation>
    </message>
    <message>
        <source>Открыть площадку</source>
        <translation>Open site</translation>
    </message>
    <message>
        <source>Сохранить площадку</source>
        <translation>Save site</translation>
    </message>
    <message>
        <source>Площадка «%1» изменена. Сохранить изменения?</source>
        <translation>Site “%1” has changed. Save the changes?</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>StartOptions</name>
    <message>
        <source>Использование: kadrion [ФАЙЛ.kadrion]

Окно Кадриона: расчёт установки камеры распознавания номеров над дорогой.
ФАЙЛ.kadrion - площадка, которая откроется в окне. Принимаются и стандартные
параметры Qt (-platform, -style, -display). Тот же расчёт в командной строке:
kadrion-calc --help.

  --lang ru|en       язык окна на этот запуск (иначе выбранный в меню окна)
  --help, -h, -?     эта справка
  --version, -v, -V  версия программы и Qt
</source>
        <translation>Usage: kadrion [FILE.kadrion]

Kadrion&apos;s window: planning a licence-plate recognition camera over a road.
FILE.kadrion - a site to open in the window. Qt&apos;s standard options are taken
too (-platform, -style, -display). The same calculation on the command line:
kadrion-calc --help.

  --lang ru|en       the window&apos;s language for this run (else the one chosen in its menu)
  --help, -h, -?     this help
  --version, -v, -V  program and Qt versions
</translation>
    </message>
    <message>
        <source>после --lang нужен язык: ru или en</source>
        <translation>--lang needs a language: ru or en</translation>
    </message>
    <message>
        <source>неизвестный язык «%1» после --lang (возможны: ru, en)</source>
        <translation>unknown language “%1” after --lang (possible: ru, en)</translation>
    </message>
    <message>
        <source>неизвестный параметр: %1</source>
        <translation>unknown option: %1</translation>
    </message>
</context>
<context>
    <name>SunCalendar</name>
    <message>
        <source>янв</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>фев</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>мар</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>апр</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>май</source>
        <translation>May</translation>
    </message>
    <message>
        <source>июн</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>июл</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>авг</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>сен</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>окт</source>
        <translation>Oct</translation>
    </message>
    <message>
        <source>ноя</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>дек</source>
        <translation>Dec</translation>
    </message>
</context>
<context>
    <name>TopView</name>
    <message>
        <source>h = %1 м</source>
        <translation>h = %1 m</translation>
    </message>
    <message>
        <source>L = %1 м</source>
        <translation>L = %1 m</translation>
    </message>
    <message>
        <source>dL = %1 м</source>
        <translation>dL = %1 m</translation>
    </message>
    <message>
        <source>H = %1 м</source>
        <translation>H = %1 m</translation>
    </message>
    <message>
        <source>F = %1 мм</source>
        <translation>F = %1 mm</translation>
    </message>
    <message>
        <source>Предупреждения и рекомендации:</source>
        <translation>Warnings and advice:</translation>
    </message>
</context>
<context>
    <name>kadrion::CKadrionApp</name>
    <message>
        <source>английский перевод не загружен (%1), окно на русском</source>
        <translation>English translation not loaded (%1), the window stays in Russian</translation>
    </message>
    <message>
        <source>%1 (см. kadrion --help)</source>
        <translation>%1 (see kadrion --help)</translation>
    </message>
</context>
<context>
    <name>kadrion::CKadrionDlg</name>
    <message>
        <source>Проверка по кадру…</source>
        <translation>Frame check…</translation>
    </message>
    <message>
        <source>Язык не сменён: %1.</source>
        <translation>Language not changed: %1.</translation>
    </message>
    <message>
        <source>Проверка</source>
        <translation>Checks</translation>
    </message>
    <message>
        <source>Проверка установки (F2)</source>
        <translation>Installation checks (F2)</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Redo</translation>
    </message>
</context>
<context>
    <name>kadrion::CameraRankingPanel</name>
    <message>
        <source>Подбор камеры</source>
        <translation>Choosing a camera</translation>
    </message>
    <message>
        <source>Камера</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>Ответ</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>Кадров</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Участок, м</source>
        <translation>Stretch, m</translation>
    </message>
    <message>
        <source>Причина</source>
        <translation>Cause</translation>
    </message>
    <message>
        <source>F, мм</source>
        <translation>F, mm</translation>
    </message>
    <message>
        <source>В каталоге нет камер: добавьте их файлами *.json в папку cameras рядом с файлом настроек.</source>
        <translation>The catalogue has no cameras: add them as *.json files in the cameras folder beside the settings file.</translation>
    </message>
    <message>
        <source>Камеры проверяются...</source>
        <translation>Checking the cameras...</translation>
    </message>
    <message>
        <source>Каждая камера — при лучшей установке объектива и автоматической выдержке.</source>
        <translation>Each camera at its best lens setting and the automatic shutter.</translation>
    </message>
    <message>
        <source>читаются</source>
        <translation>read</translation>
    </message>
    <message>
        <source>не читаются</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Выбрать камеру %1</source>
        <translation>Choose camera %1</translation>
    </message>
</context>
<context>
    <name>kadrion::CameraViewPanel</name>
    <message>
        <source>%1 м от опоры по земле</source>
        <translation>%1 m from the pole over the ground</translation>
    </message>
    <message>
        <source>символ %1 пикс, номер %2 пикс</source>
        <translation>character %1 px, plate %2 px</translation>
    </message>
    <message>
        <source>смаз %1 пикс, пятно %2 пикс, перекос %3 пикс</source>
        <translation>blur %1 px, spot %2 px, skew %3 px</translation>
    </message>
    <message>
        <source>Вид с камеры</source>
        <translation>Camera view</translation>
    </message>
</context>
<context>
    <name>kadrion::ChangesPanel</name>
    <message>
        <source>Что изменить:</source>
        <translation>What to change:</translation>
    </message>
    <message>
        <source>Ищу, что изменить...</source>
        <translation>Looking for what to change...</translation>
    </message>
    <message>
        <source>Изменений, при которых номера читаются, не найдено.</source>
        <translation>No change that makes the plates read was found.</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Применить: %1</source>
        <translation>Apply: %1</translation>
    </message>
</context>
<context>
    <name>kadrion::ChecksCompanion</name>
    <message>
        <source>Солнце</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Вид с камеры</source>
        <translation>Camera view</translation>
    </message>
</context>
<context>
    <name>kadrion::ChecksWindow</name>
    <message>
        <source>&amp;Объектив, мм</source>
        <translation>&amp;Lens, mm</translation>
    </message>
    <message>
        <source>12 или 2.8–12</source>
        <translation>12 or 2.8–12</translation>
    </message>
    <message>
        <source>Выдержка, с</source>
        <translation>Shutter, s</translation>
    </message>
    <message>
        <source>1/1000 или 0.002</source>
        <translation>1/1000 or 0.002</translation>
    </message>
    <message>
        <source>Частота кадров, кадр/с</source>
        <translation>Frame rate, fps</translation>
    </message>
    <message>
        <source>Диафрагменное число</source>
        <translation>F-number</translation>
    </message>
    <message>
        <source>открыта, как ночью</source>
        <translation>wide open, as at night</translation>
    </message>
    <message>
        <source>Кружок нерезкости, пикс</source>
        <translation>Circle of confusion, px</translation>
    </message>
    <message>
        <source>Расстояние фокусировки, м</source>
        <translation>Focus distance, m</translation>
    </message>
    <message>
        <source>до оптимальной точки</source>
        <translation>to the optimum point</translation>
    </message>
    <message>
        <source>Дальность подсветки, м</source>
        <translation>Illuminator range, m</translation>
    </message>
    <message>
        <source>не проверять</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>Подсветка от объектива, м</source>
        <translation>Illuminator to lens, m</translation>
    </message>
    <message>
        <source>угол наблюдения не считается</source>
        <translation>observation angle not counted</translation>
    </message>
    <message>
        <source>Проверка установки</source>
        <translation>Installation check</translation>
    </message>
    <message>
        <source>&amp;Профиль:</source>
        <translation>&amp;Profile:</translation>
    </message>
    <message>
        <source>&amp;Номер:</source>
        <translation>Pl&amp;ate:</translation>
    </message>
    <message>
        <source>Настройки камеры (пустое поле — значение по умолчанию, указанное справа от него)</source>
        <translation>Camera settings (an empty field takes the default shown to its right)</translation>
    </message>
    <message>
        <source>Вернуть значение по умолчанию</source>
        <translation>Back to the default</translation>
    </message>
    <message>
        <source>По умолчанию: %1</source>
        <translation>Default: %1</translation>
    </message>
    <message>
        <source>Пусто или «по расчёту» — фокусное расстояние из расчёта; 12 — объектив 12 мм; 2.8–12 — вариофокальный, выставленный как можно ближе к расчёту</source>
        <translation>Empty or &quot;as calculated&quot;: the calculated focal length; 12: a 12 mm lens; 2.8–12: a varifocal lens set as close to the calculation as it goes</translation>
    </message>
    <message>
        <source>&amp;Развёртка</source>
        <translation>&amp;Scan</translation>
    </message>
    <message>
        <source>по умолчанию</source>
        <translation>default</translation>
    </message>
    <message>
        <source>Проверка по кадру…</source>
        <translation>Frame check…</translation>
    </message>
    <message>
        <source>Проверить установленную камеру по углам номера на снятом ею кадре</source>
        <translation>Check the installed camera by the corners of a plate on a frame it took</translation>
    </message>
    <message>
        <source>Правило</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Предел</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Итог</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Правила проверки</source>
        <translation>Check rules</translation>
    </message>
    <message>
        <source>нужно «по расчёту», фокусное расстояние, например 12, или диапазон, например 2.8–12</source>
        <translation>needs &quot;as calculated&quot;, a focal length such as 12, or a range such as 2.8–12</translation>
    </message>
    <message>
        <source>нужно неотрицательное число, например %1</source>
        <translation>needs a number of 0 or more, such as %1</translation>
    </message>
    <message>
        <source>нужно положительное число, например %1</source>
        <translation>needs a positive number, such as %1</translation>
    </message>
    <message>
        <source>%1: «%2» не подходит (%3); пока взято значение по умолчанию.</source>
        <translation>%1: &quot;%2&quot; does not fit (%3); the default is used for now.</translation>
    </message>
    <message>
        <source>%1 мм</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>по высоте кадра</source>
        <translation>by the image height</translation>
    </message>
    <message>
        <source>%1 (%2 строк)</source>
        <translation>%1 (%2 lines)</translation>
    </message>
    <message>
        <source>Что изменить: %1</source>
        <translation>What to change: %1</translation>
    </message>
    <message>
        <source>Нет правильного расчёта: проверьте параметры в главном окне.</source>
        <translation>No valid calculation: check the inputs in the main window.</translation>
    </message>
    <message>
        <source>Параметры в главном окне введены некорректно: показан последний правильный расчёт.</source>
        <translation>The inputs in the main window are wrong: the last valid calculation is shown.</translation>
    </message>
    <message>
        <source>Профиль «%1» из настроек не найден; выбран «%2».</source>
        <translation>Profile &quot;%1&quot; from the settings not found; &quot;%2&quot; chosen.</translation>
    </message>
    <message>
        <source>Стандарт номера «%1» из настроек не найден; выбран «%2».</source>
        <translation>Plate standard &quot;%1&quot; from the settings not found; &quot;%2&quot; chosen.</translation>
    </message>
    <message>
        <source>Развёртка «%1» из настроек не известна; выбрана по умолчанию.</source>
        <translation>Scan &quot;%1&quot; from the settings is unknown; the default is chosen.</translation>
    </message>
    <message>
        <source>Пропущено: %1</source>
        <translation>Skipped: %1</translation>
    </message>
    <message>
        <source>%1 толщины штриха</source>
        <translation>%1 × the stroke width</translation>
    </message>
    <message>
        <source>%1 штриха</source>
        <translation>%1 × stroke</translation>
    </message>
    <message>
        <source>толщина штриха</source>
        <translation>the stroke width</translation>
    </message>
    <message>
        <source>штрих</source>
        <translation>stroke</translation>
    </message>
    <message>
        <source>Пусто или «авто» — самая длинная выдержка 1/n с, при которой смаз в пределах профиля по всей видимой части зоны; «расчётная» — dt из расчёта; 1/1000 или 0.002 — заданная</source>
        <translation>Empty or &quot;auto&quot;: the longest shutter 1/n s that keeps the motion blur within the profile over the whole visible part of the zone; &quot;as calculated&quot;: the calculated dt; 1/1000 or 0.002: as typed</translation>
    </message>
    <message>
        <source>нужно «авто», «расчётная» или время, например %1</source>
        <translation>needs &quot;auto&quot;, &quot;as calculated&quot; or a time, e.g. %1</translation>
    </message>
    <message>
        <source>Выдержка %1 с; правила в трёх точках: %2</source>
        <translation>Shutter %1 s; rules at the three points: %2</translation>
    </message>
    <message>
        <source>&amp;Камера</source>
        <translation>&amp;Camera</translation>
    </message>
    <message>
        <source>своя</source>
        <translation>own</translation>
    </message>
    <message>
        <source>Камера из каталога задаёт установленную камеру: разрешение, матрицу, развёртку, частоту кадров, затвор, объектив и подсветку; заполненные поля важнее</source>
        <translation>A catalogue camera sets the installed camera: resolution, sensor, scan, frame rate, shutter, lens and illuminator; the filled fields take precedence</translation>
    </message>
    <message>
        <source>по полям</source>
        <translation>by the fields</translation>
    </message>
    <message>
        <source>построчный затвор %1 мс</source>
        <translation>rolling shutter %1 ms</translation>
    </message>
    <message>
        <source>глобальный затвор</source>
        <translation>global shutter</translation>
    </message>
    <message>
        <source>%1 × %2, объектив %3, %4</source>
        <translation>%1 × %2, lens %3, %4</translation>
    </message>
    <message>
        <source>Пиксель матрицы, мкм</source>
        <translation>Sensor pixel, µm</translation>
    </message>
    <message>
        <source>по формату</source>
        <translation>by the format</translation>
    </message>
    <message>
        <source>нужен размер пикселя в мкм, например 2.9 или 2.9x2.9</source>
        <translation>a pixel size in µm is needed, e.g. 2.9 or 2.9x2.9</translation>
    </message>
    <message>
        <source>матрица камеры</source>
        <translation>the camera&apos;s sensor</translation>
    </message>
</context>
<context>
    <name>kadrion::FrameCheckOpener</name>
    <message>
        <source>Проверка по кадру внесена в площадку; сохраните площадку (Ctrl+S).</source>
        <translation>The frame check is in the site now; save the site (Ctrl+S).</translation>
    </message>
    <message>
        <source>Проверка по кадру сохранена в площадке «%1».</source>
        <translation>The frame check is saved in the site &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Площадка не сохранена: проверка по кадру внесена в неё, но не записана в файл.</source>
        <translation>Site not saved: the frame check is in it but not written to the file.</translation>
    </message>
</context>
<context>
    <name>kadrion::FrameCheckWindow</name>
    <message>
        <source>Проверка по кадру</source>
        <translation>Frame check</translation>
    </message>
    <message>
        <source>Кадр с камеры</source>
        <translation>Camera frame</translation>
    </message>
    <message>
        <source>Изображения (*.png *.jpg *.jpeg);;Все файлы (*)</source>
        <translation>Images (*.png *.jpg *.jpeg);;All files (*)</translation>
    </message>
    <message>
        <source>Величина</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>По кадру</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>По плану</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Разница</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation>Rating</translation>
    </message>
    <message>
        <source>Открыть кадр…</source>
        <translation>Open frame…</translation>
    </message>
    <message>
        <source>Очистить углы</source>
        <translation>Clear corners</translation>
    </message>
    <message>
        <source>Сохранить в площадку</source>
        <translation>Save to site</translation>
    </message>
    <message>
        <source>Кадр, углы и результат сохраняются в файле площадки</source>
        <translation>The frame, the corners and the result are saved in the site file</translation>
    </message>
    <message>
        <source>Кадр «%1» не открыть: %2</source>
        <translation>Cannot open the frame &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Откройте кадр с установленной камеры и щёлкните четыре угла одного номера: левый верхний, правый верхний, правый нижний, левый нижний.</source>
        <translation>Open a frame from the installed camera and click the four corners of one plate: top left, top right, bottom right, bottom left.</translation>
    </message>
    <message>
        <source>Отмечено углов: %1 из 4. Следующий: %2.</source>
        <translation>Corners set: %1 of 4. Next: %2.</translation>
    </message>
    <message>
        <source>План не доходит до этого расстояния: сравнивать не с чем.</source>
        <translation>The plan does not reach this distance: nothing to compare with.</translation>
    </message>
    <message>
        <source>Итог по кадру: %1</source>
        <translation>Frame result: %1</translation>
    </message>
</context>
<context>
    <name>kadrion::FrameView</name>
    <message>
        <source>Кадр</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Щёлкните углы номера по часовой стрелке, начиная с левого верхнего; перетащите угол, чтобы поправить; колесо — масштаб, перетаскивание кадра — сдвиг; Backspace — отменить угол, Esc — очистить</source>
        <translation>Click the plate&apos;s corners clockwise from the top left; drag a corner to correct it; wheel: zoom, drag the frame: pan; Backspace: undo a corner, Esc: clear</translation>
    </message>
    <message>
        <source>Откройте кадр с камеры (PNG или JPEG)</source>
        <translation>Open a frame from the camera (PNG or JPEG)</translation>
    </message>
</context>
<context>
    <name>kadrion::LanesPanel</name>
    <message>
        <source>Полосы и помехи</source>
        <translation>Lanes and obstructions</translation>
    </message>
    <message>
        <source>Число полос:</source>
        <translation>Lanes:</translation>
    </message>
    <message>
        <source>Расстояние от опоры до ближнего края дороги, м; пусто — h − B/2 (траектория по центру полосы 1)</source>
        <translation>Distance from the pole to the near road edge, m; empty: h − B/2 (track along the middle of lane 1)</translation>
    </message>
    <message>
        <source>Край дороги, м:</source>
        <translation>Road edge, m:</translation>
    </message>
    <message>
        <source>Высота центра номера над дорогой, м</source>
        <translation>Height of the plate&apos;s centre above the road, m</translation>
    </message>
    <message>
        <source>Высота номера, м:</source>
        <translation>Plate height, m:</translation>
    </message>
    <message>
        <source>не выбран</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Машина, тень которой показана на рисунке</source>
        <translation>The vehicle whose shadow the picture shows</translation>
    </message>
    <message>
        <source>Класс машины:</source>
        <translation>Vehicle class:</translation>
    </message>
    <message>
        <source>Полоса</source>
        <translation>Lane</translation>
    </message>
    <message>
        <source>Центр, м</source>
        <translation>Centre, m</translation>
    </message>
    <message>
        <source>Читаемый участок</source>
        <translation>Readable stretch</translation>
    </message>
    <message>
        <source>Кадров</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Класс</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>Просвет: ближн. / опт. / дальн., м</source>
        <translation>Gap: near / opt. / far, m</translation>
    </message>
    <message>
        <source>В оптимальной, с</source>
        <translation>At optimum, s</translation>
    </message>
    <message>
        <source>В потоке</source>
        <translation>In traffic</translation>
    </message>
    <message>
        <source>В пробке</source>
        <translation>In a queue</translation>
    </message>
    <message>
        <source>Край дороги — число метров от −100 до 100, высота номера — от 0 до 5 (точка или запятая).</source>
        <translation>Road edge: metres from −100 to 100; plate height: 0 to 5 (point or comma).</translation>
    </message>
    <message>
        <source>никогда</source>
        <translation>never</translation>
    </message>
    <message>
        <source>%1 (расчётная)</source>
        <translation>%1 (planned)</translation>
    </message>
    <message>
        <source>%1–%2 м (путь %3 м)</source>
        <translation>%1–%2 m (path %3 m)</translation>
    </message>
    <message>
        <source>Класс машины «%1» из площадки не найден: в таблице все классы, тени на рисунке нет.</source>
        <translation>The site&apos;s vehicle class &quot;%1&quot; was not found: the table shows every class, and the picture no shadow.</translation>
    </message>
</context>
<context>
    <name>kadrion::ReportAction</name>
    <message>
        <source>Отчёт PDF…</source>
        <translation>PDF report…</translation>
    </message>
</context>
<context>
    <name>kadrion::SiteController</name>
    <message>
        <source>Площадка</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Открыть площадку…</source>
        <translation>Open site…</translation>
    </message>
    <message>
        <source>Сохранить площадку</source>
        <translation>Save site</translation>
    </message>
    <message>
        <source>Сохранить площадку как…</source>
        <translation>Save site as…</translation>
    </message>
    <message>
        <source>Площадка: открыть, сохранить, последние площадки</source>
        <translation>Site: open, save, recent sites</translation>
    </message>
    <message>
        <source>Последние площадки</source>
        <translation>Recent sites</translation>
    </message>
    <message>
        <source>Площадка не открыта.
%1</source>
        <translation>Site not opened.
%1</translation>
    </message>
    <message>
        <source>Площадка открыта из файла «%1», но не всё в нём найдено:
• %2</source>
        <translation>Site opened from “%1”, but not everything in it was found:
• %2</translation>
    </message>
    <message>
        <source>Площадка открыта из файла «%1», но часть файла пропущена:
• %2</source>
        <translation>Site opened from “%1”, but part of the file was skipped:
• %2</translation>
    </message>
    <message>
        <source>Площадка не сохранена.
%1
Прежний файл, если он был, не изменён.</source>
        <translation>Site not saved.
%1
The previous file, if any, is unchanged.</translation>
    </message>
</context>
<context>
    <name>kadrion::SunPanel</name>
    <message>
        <source>Широта и долгота, как их копирует карта; годятся и градусы, минуты, секунды с С/Ю/В/З</source>
        <translation>Latitude and longitude as a map copies them; degrees, minutes and seconds with N/S/E/W work too</translation>
    </message>
    <message>
        <source>системный</source>
        <translation>system</translation>
    </message>
    <message>
        <source>Камера смотрит на азимут, °:</source>
        <translation>Camera heading, °:</translation>
    </message>
    <message>
        <source>Машины едут к камере на азимут, °:</source>
        <translation>Traffic heading towards the camera, °:</translation>
    </message>
    <message>
        <source>Направление оптической оси в плане: градусы от севера по часовой стрелке</source>
        <translation>The optical axis seen from above: degrees from north, clockwise</translation>
    </message>
    <message>
        <source>опора справа от дороги</source>
        <translation>pole right of the road</translation>
    </message>
    <message>
        <source>опора слева от дороги</source>
        <translation>pole left of the road</translation>
    </message>
    <message>
        <source>Место (широта, долгота):</source>
        <translation>Place (latitude, longitude):</translation>
    </message>
    <message>
        <source>Высота над морем, м:</source>
        <translation>Height above the sea, m:</translation>
    </message>
    <message>
        <source>Часовой пояс:</source>
        <translation>Time zone:</translation>
    </message>
    <message>
        <source>Опора:</source>
        <translation>Pole:</translation>
    </message>
    <message>
        <source>Год:</source>
        <translation>Year:</translation>
    </message>
    <message>
        <source>Задайте место площадки: широту и долготу</source>
        <translation>Give the site&apos;s place: latitude and longitude</translation>
    </message>
    <message>
        <source>Место не распознано: нужны широта и долгота, например «55.7522, 37.6156»</source>
        <translation>Place not recognized: latitude and longitude are needed, e.g. &quot;55.7522, 37.6156&quot;</translation>
    </message>
    <message>
        <source>Высота над морем: нужно число метров от −500 до 9000</source>
        <translation>Height above the sea: needs metres from −500 to 9000</translation>
    </message>
    <message>
        <source>Задайте направление камеры или дороги</source>
        <translation>Give the camera&apos;s or the road&apos;s heading</translation>
    </message>
    <message>
        <source>Азимут: нужны градусы от 0 до 360 от севера по часовой стрелке</source>
        <translation>Heading: needs degrees from 0 to 360, from north clockwise</translation>
    </message>
    <message>
        <source>Камера не наведена: расчёт не выполнен</source>
        <translation>Camera not aimed: the calculation failed</translation>
    </message>
    <message>
        <source>Солнце не рассчитано: неверные данные места</source>
        <translation>Sun not computed: invalid place data</translation>
    </message>
</context>
</TS>
